// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/fileops/SlFileOpStrings.h"

#include <QString>

// The browser's texts shared by the list, the tree and the frame, by their string numbers; the
// file operations' own texts are in fileops/ and reached through LoadSlString as well.
// Texts with printf-style "%s"/"%d" are filled with FormatPrintf (common/PrintfText.h).
enum SlStringId : int {
    IDS_SL_NOT_FOUND = 40100,        // "%s": a path the tree cannot locate
    IDS_SL_APP_TITLE = 57344,        // the title when there is no caption
    IDS_SL_READY = 57345,            // the status bar's idle text
    IDS_SL_FREE_PANE_WIDTH = 59152,  // sizes the free-space pane
    IDS_SL_OBJECTS = 59394,          // "%d"
    IDS_SL_OBJECTS_TOTAL = 59395,    // "%d", "%s"
    IDS_SL_OBJECTS_SELECTED = 59396, // "%d", "%s"
    IDS_SL_SEARCH = 59397,           // "%s": the tree locates a path
    IDS_SL_LISTING = 59398,          // "%s": the list reads a folder
    IDS_SL_NO_OBJECTS = 59399,
    IDS_SL_FILES_SO_FAR = 59400,     // "%d", "%s": a stoppable listing under way
    IDS_SL_HEADER_NAME = 59410,
    IDS_SL_HEADER_SIZE = 59411,
    IDS_SL_HEADER_TYPE = 59412,
    IDS_SL_HEADER_DATE = 59413,
    IDS_SL_HEADER_ATTRIBUTES = 59414,
    IDS_SL_HEADER_USE = 59415,
    IDS_SL_HEADER_FOLDER = 59416,
    IDS_SL_HEADER_TOTAL = 59417,
    IDS_SL_HEADER_FREE = 59418,
    IDS_SL_HEADER_CLUSTER = 59419,
    IDS_SL_HEADER_PACKED = 59420,
    IDS_SL_HEADER_RATIO = 59421,

    // Texts without a string number of their own.
    IDS_SL_FREE_SUFFIX = 60001,      // appended to the free-space text
    IDS_SL_ROOT_COMPUTER,            // the tree's two roots
    IDS_SL_ROOT_NETWORK,
    IDS_SL_HOME_FOLDER,              // the home folder's item under Computer
    IDS_SL_ROOT_FOLDER,              // "/"'s item under Computer

    // The list's own texts.
    IDS_SL_BAD_NAME = 60100,         // a new name holding '/'
    IDS_SL_MENU_OPEN,
    IDS_SL_MENU_OPEN_WITH,
    IDS_SL_MENU_NO_APPS,
    IDS_SL_MENU_COPY,
    IDS_SL_MENU_COPY_PATH,
    IDS_SL_MENU_RENAME,
    IDS_SL_MENU_TERMINAL,
    IDS_SL_MENU_DEFAULT_APP,         // "%s": the default application's name in Open With
    IDS_SL_OPEN_NO_APP,              // "%s": a file nothing can open
    IDS_SL_NO_TERMINAL,              // "%s": the terminal program that did not start

    // Archives.
    IDS_SL_MENU_EXTRACT = 60200,
    IDS_SL_ARCHIVE_UNREADABLE,       // "%s": libarchive's text
    IDS_SL_EXTRACT_FAILED,           // "%s" archive, "%s" why
    IDS_SL_EXTRACT_NO_SPACE,         // "%s" archive, "%s" needed, "%s" free
    IDS_SL_EXTRACT_REFUSED,          // "%s" archive, "%d" count; the entries follow
    IDS_SL_EXTRACT_MORE,             // "%d": entries not shown in the report
    IDS_SL_OPEN_ENTRY_FAILED,        // "%s" entry, "%s" why
    IDS_SL_EXTRACT_STATUS,           // "%s": an extraction under way
    IDS_SL_EXR_ABSOLUTE,             // the reasons, in the order of ExtractRefusalReason
    IDS_SL_EXR_DOTDOT,
    IDS_SL_EXR_LINK_OUTSIDE,
    IDS_SL_EXR_THROUGH_LINK,
    IDS_SL_EXR_EXISTS,
    IDS_SL_EXR_ENCRYPTED,
    IDS_SL_EXR_SPECIAL,
    IDS_SL_EXR_TOO_LARGE,
    IDS_SL_EXR_READ_FAILED,
    IDS_SL_EXR_WRITE_FAILED,
    // Folder sizes, Expand Subfolders and duplicate files.
    IDS_SL_DUP_NO_SAME_SIZE = 40103,
    IDS_SL_DUP_ASK_COMPARE = 40104,  // "%d": files of the same size as another one
    IDS_SL_DUP_FOUND = 40105,        // "%d": files identical to another one
    IDS_SL_DUP_NONE = 40106,
    IDS_SL_DUP_READING = 60401,      // "%d": files whose first block is read
    IDS_SL_SIZE_UNREADABLE,          // the Size of a folder Tree Size could not read
    // The Trash.
    IDS_SL_TRASH = 60500,            // its item under Computer
    IDS_SL_TRASH_HEADER_PLACE,
    IDS_SL_TRASH_HEADER_DELETED,
    IDS_SL_TRASH_RESTORE,
    IDS_SL_TRASH_RESTORE_EXISTS,     // "%s" the original place, "%s" the free name offered
    IDS_SL_TRASH_RESTORE_FAILED,     // "%s" the original place, "%s" why
    IDS_SL_TRASH_DELETE,
    IDS_SL_TRASH_EMPTY,
    IDS_SL_TRASH_EMPTY_QUESTION,     // "%d": the items in the trash
};

QString LoadSlString(int id);
