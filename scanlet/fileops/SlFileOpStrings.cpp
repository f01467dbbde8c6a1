// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/fileops/SlFileOpStrings.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {
// The translation context of the texts below.
struct SlFileOpStrings
{
    // The macro gives this struct a static tr() with "SlFileOpStrings" as its translation context,
    // so translators find all these texts under that one name.
    Q_DECLARE_TR_FUNCTIONS(SlFileOpStrings)
};
} // namespace

QString LoadSlFileOpString(int id)
{
    // Each text is translated at the time of the call, so a translation installed later shows on
    // the next call.
    switch (id) {
    case IDS_SL_DELETE_QUESTION: return SlFileOpStrings::tr("Delete %d file(s) or folder(s)?");
    case IDS_SL_DELETE_TREE_QUESTION:
        return SlFileOpStrings::tr("Delete '%s' and every file and folder in it?");
    case IDS_SL_CALC_TOTAL: return SlFileOpStrings::tr("Calculate total size ...");
    // %2d pads the minutes to two columns and %02d pads the seconds with a zero, so 65 seconds
    // reads " 1:05 remaining" once FormatPrintf fills it.
    case IDS_SL_REMAINING: return SlFileOpStrings::tr("%2d:%02d remaining");
    case IDS_SL_OP_MOVE: return SlFileOpStrings::tr("Move");
    case IDS_SL_OP_COPY: return SlFileOpStrings::tr("Copy");
    case IDS_SL_OP_DELETE: return SlFileOpStrings::tr("Delete");
    case IDS_SL_OP_RENAME: return SlFileOpStrings::tr("Rename");
    case IDS_SL_OP_COMPARE: return SlFileOpStrings::tr("Compare");
    // This has the same source text and context as the operation name above, so tr() gives both
    // the same translation.
    case IDS_SL_DELETE_CAPTION: return SlFileOpStrings::tr("Delete");
    case IDS_SL_OP_RUNNING:
        return SlFileOpStrings::tr("Another file operation is still running; try again when it has ended.");
    case IDS_SL_INTO_ITSELF: return SlFileOpStrings::tr("\"%s\" cannot be moved or copied into itself.");
    case IDS_SL_SAME_FOLDER_MOVE: return SlFileOpStrings::tr("The items are already in this folder.");
    // The & marks the next letter as the menu accelerator: T for Cut, P for Paste, D for Delete.
    case IDS_SL_MENU_CUT: return SlFileOpStrings::tr("Cu&t");
    case IDS_SL_MENU_PASTE: return SlFileOpStrings::tr("&Paste");
    case IDS_SL_MENU_DELETE: return SlFileOpStrings::tr("&Delete");
    case IDS_SL_NOTHING_TO_PASTE: return SlFileOpStrings::tr("The clipboard holds no files.");
    case IDS_SL_MOUNT_LEFT:
        return SlFileOpStrings::tr("\"%s\" is a mount point: it and the file system mounted there were left alone.");
    // The leading space separates the mark from the name, since CopyOfName joins the stem and the
    // mark directly.
    case IDS_SL_COPY_MARK: return SlFileOpStrings::tr(" (copy)");
    case IDS_SL_COPY_MARK_N: return SlFileOpStrings::tr(" (copy %d)");
    case IDS_SL_REPLACED_LEFT: return SlFileOpStrings::tr("\"%s\" was replaced by another file or folder after you agreed to delete it; it was left alone.");
    case IDS_SL_OP_TRASH: return SlFileOpStrings::tr("Move to Trash");
    case IDS_SL_TRASH_QUESTION: return SlFileOpStrings::tr("Move %d file(s) or folder(s) to the trash?");
    case IDS_SL_TRASH_TREE_QUESTION: return SlFileOpStrings::tr("Move '%s' and everything in it to the trash?");
    case IDS_SL_NO_TRASH_QUESTION: return SlFileOpStrings::tr("There is no trash where these items are: %d file(s) or folder(s) will be deleted for good. Delete them?");
    case IDS_SL_NO_TRASH_TREE_QUESTION: return SlFileOpStrings::tr("There is no trash where '%s' is: it will be deleted for good with everything in it. Delete it?");
    }
    // Any number not listed above, including the gaps between the numbered groups, gives an empty
    // string.
    return {};
}
