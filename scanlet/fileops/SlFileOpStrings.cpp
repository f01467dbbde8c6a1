// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/fileops/SlFileOpStrings.h"

using namespace Qt::StringLiterals;

QString LoadSlFileOpString(int id)
{
    switch (id) {
    case IDS_SL_DELETE_QUESTION: return u"%d個のファイルまたはフォルダを削除してもよろしいですか？"_s;
    case IDS_SL_DELETE_TREE_QUESTION: return u"ﾞ'%s'以下の全てのファイルまたはフォルダを削除してもよろしいですか？"_s;
    case IDS_SL_CALC_TOTAL: return u"Calculate total size ..."_s;
    case IDS_SL_REMAINING: return u"%2d:%02d remaining"_s;
    case IDS_SL_OP_MOVE: return u"Move"_s;
    case IDS_SL_OP_COPY: return u"Copy"_s;
    case IDS_SL_OP_DELETE: return u"Delete"_s;
    case IDS_SL_OP_RENAME: return u"Rename"_s;
    case IDS_SL_OP_COMPARE: return u"Compare"_s;
    case IDS_SL_DELETE_CAPTION: return u"Delete"_s;
    case IDS_SL_OP_RUNNING: return u"Another file operation is still running; try again when it has ended."_s;
    case IDS_SL_INTO_ITSELF: return u"\"%s\" cannot be moved or copied into itself."_s;
    case IDS_SL_SAME_FOLDER_MOVE: return u"The items are already in this folder."_s;
    case IDS_SL_MENU_CUT: return u"Cu&t"_s;
    case IDS_SL_MENU_PASTE: return u"&Paste"_s;
    case IDS_SL_MENU_DELETE: return u"&Delete"_s;
    case IDS_SL_NOTHING_TO_PASTE: return u"The clipboard holds no files."_s;
    case IDS_SL_MOUNT_LEFT: return u"\"%s\" is a mount point: it and the file system mounted there were left alone."_s;
    case IDS_SL_REPLACED_LEFT: return u"\"%s\" was replaced by another file or folder after you agreed to delete it; it was left alone."_s;
    case IDS_SL_OP_TRASH: return u"Move to Trash"_s;
    case IDS_SL_TRASH_QUESTION: return u"Move %d file(s) or folder(s) to the trash?"_s;
    case IDS_SL_TRASH_TREE_QUESTION: return u"Move '%s' and everything in it to the trash?"_s;
    case IDS_SL_NO_TRASH_QUESTION: return u"There is no trash where these items are: %d file(s) or folder(s) will be deleted for good. Delete them?"_s;
    case IDS_SL_NO_TRASH_TREE_QUESTION: return u"There is no trash where '%s' is: it will be deleted for good with everything in it. Delete it?"_s;
    }
    return {};
}
