// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlStrings.h"

using namespace Qt::StringLiterals;

QString LoadSlString(int id)
{
    switch (id) {
    case IDS_SL_NOT_FOUND: return u"\"%s\"が見つかりません。"_s;
    case IDS_SL_APP_TITLE: return u"Browser"_s;
    case IDS_SL_READY: return u"Ready"_s;
    case IDS_SL_FREE_PANE_WIDTH: return u"C: 1,000,000MB Free"_s;
    case IDS_SL_OBJECTS: return u"%d object(s)"_s;
    case IDS_SL_OBJECTS_TOTAL: return u"%d object(s), %sKB total"_s;
    case IDS_SL_OBJECTS_SELECTED: return u"%d object(s), %sKB selected"_s;
    case IDS_SL_SEARCH: return u"Search: %s ..."_s;
    case IDS_SL_LISTING: return u"Listing: %s ..."_s;
    case IDS_SL_NO_OBJECTS: return u"no objects"_s;
    case IDS_SL_FILES_SO_FAR: return u"%d file(s), %s ..."_s;
    case IDS_SL_HEADER_NAME: return u"Name"_s;
    case IDS_SL_HEADER_SIZE: return u"Size"_s;
    case IDS_SL_HEADER_TYPE: return u"Type"_s;
    case IDS_SL_HEADER_DATE: return u"Date"_s;
    case IDS_SL_HEADER_ATTRIBUTES: return u"Attributes"_s;
    case IDS_SL_HEADER_USE: return u"Use"_s;
    case IDS_SL_HEADER_FOLDER: return u"Folder"_s;
    case IDS_SL_HEADER_TOTAL: return u"Total"_s;
    case IDS_SL_HEADER_FREE: return u"Free"_s;
    case IDS_SL_HEADER_CLUSTER: return u"Cluster"_s;
    case IDS_SL_HEADER_PACKED: return u"Packed"_s;
    case IDS_SL_HEADER_RATIO: return u"Ratio"_s;
    case IDS_SL_FREE_SUFFIX: return u" free"_s;
    case IDS_SL_ROOT_COMPUTER: return u"Computer"_s;
    case IDS_SL_ROOT_NETWORK: return u"Network"_s;
    case IDS_SL_HOME_FOLDER: return u"Home"_s;
    case IDS_SL_ROOT_FOLDER: return u"File System"_s;
    case IDS_SL_BAD_NAME: return u"A name cannot contain \"/\"."_s;
    case IDS_SL_MENU_OPEN: return u"&Open"_s;
    case IDS_SL_MENU_OPEN_WITH: return u"Open &With"_s;
    case IDS_SL_MENU_NO_APPS: return u"(no application)"_s;
    case IDS_SL_MENU_COPY: return u"&Copy"_s;
    case IDS_SL_MENU_COPY_PATH: return u"Copy &Path"_s;
    case IDS_SL_MENU_RENAME: return u"Rena&me"_s;
    case IDS_SL_MENU_TERMINAL: return u"Open &Terminal Here"_s;
    case IDS_SL_MENU_DEFAULT_APP: return u"%s (default)"_s;
    case IDS_SL_OPEN_NO_APP: return u"No application is set to open \"%s\"."_s;
    case IDS_SL_NO_TERMINAL:
        return u"The terminal \"%s\" cannot be started. Set TERMINAL to the terminal program to use."_s;
    // Archives.
    case IDS_SL_MENU_EXTRACT: return u"E&xtract Here"_s;
    case IDS_SL_ARCHIVE_UNREADABLE: return u"The archive cannot be read: %s"_s;
    case IDS_SL_EXTRACT_FAILED: return u"\"%s\" cannot be extracted: %s"_s;
    case IDS_SL_EXTRACT_NO_SPACE:
        return u"\"%s\" needs %s bytes, but only %s bytes are free there. Nothing was extracted."_s;
    case IDS_SL_EXTRACT_REFUSED: return u"\"%s\": %d entries were not extracted:"_s;
    case IDS_SL_EXTRACT_MORE: return u"... and %d more"_s;
    case IDS_SL_OPEN_ENTRY_FAILED: return u"\"%s\" cannot be opened: %s"_s;
    case IDS_SL_EXTRACT_STATUS: return u"Extracting: %s ..."_s;
    case IDS_SL_EXR_ABSOLUTE: return u"absolute path"_s;
    case IDS_SL_EXR_DOTDOT: return u"path leads out of the folder (\"..\")"_s;
    case IDS_SL_EXR_LINK_OUTSIDE: return u"link points outside the folder"_s;
    case IDS_SL_EXR_THROUGH_LINK: return u"a link or file stands in its path"_s;
    case IDS_SL_EXR_EXISTS: return u"exists already"_s;
    case IDS_SL_EXR_ENCRYPTED: return u"encrypted"_s;
    case IDS_SL_EXR_SPECIAL: return u"not a file, folder or link"_s;
    case IDS_SL_EXR_TOO_LARGE: return u"holds more data than the archive declares"_s;
    case IDS_SL_EXR_READ_FAILED: return u"cannot be decoded"_s;
    case IDS_SL_EXR_WRITE_FAILED: return u"cannot be written"_s;
    case IDS_SL_DUP_NO_SAME_SIZE: return u"同一サイズのファイルが見つかりません。"_s;
    case IDS_SL_DUP_ASK_COMPARE: return u"%d個のファイルが他のファイルと同一サイズです。\n内容を比較しますか？"_s;
    case IDS_SL_DUP_FOUND: return u"%d個のファイルが他のファイルと同一です。"_s;
    case IDS_SL_DUP_NONE: return u"同一のファイルはありません。"_s;
    case IDS_SL_TREE_SIZE_READING: return u"Tree Size: %s ..."_s;
    case IDS_SL_DUP_READING: return u"Reading the first block of %d file(s) ..."_s;
    case IDS_SL_TRASH: return u"Trash"_s;
    case IDS_SL_TRASH_HEADER_PLACE: return u"Original Place"_s;
    case IDS_SL_TRASH_HEADER_DELETED: return u"Deleted"_s;
    case IDS_SL_TRASH_RESTORE: return u"&Restore"_s;
    case IDS_SL_TRASH_RESTORE_EXISTS: return u"\"%s\" exists already and stays as it is. Restore the item from the trash as \"%s\"?"_s;
    case IDS_SL_TRASH_RESTORE_FAILED: return u"\"%s\" could not be restored: %s"_s;
    case IDS_SL_TRASH_DELETE: return u"Delete for &Good"_s;
    case IDS_SL_TRASH_EMPTY: return u"&Empty Trash"_s;
    case IDS_SL_TRASH_EMPTY_QUESTION: return u"Delete all %d item(s) in the trash for good?"_s;
    }
    return LoadSlFileOpString(id);
}
