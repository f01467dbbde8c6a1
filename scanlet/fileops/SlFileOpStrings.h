// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The texts of the browser's file operations, drag and drop and clipboard, by their string
// numbers. Texts with printf-style "%s"/"%d" are filled with FormatPrintf (common/PrintfText.h).
enum SlFileOpStringId : int {
    IDS_SL_DELETE_QUESTION = 40101,  // "%d": the selected count
    IDS_SL_DELETE_TREE_QUESTION = 40102, // "%s": the folder's name
    IDS_SL_CALC_TOTAL = 40107,
    IDS_SL_REMAINING = 40108,        // "%2d:%02d": minutes, seconds
    IDS_SL_OP_MOVE = 60300,          // the operations' names, kinds 1 to 5
    IDS_SL_OP_COPY,
    IDS_SL_OP_DELETE,
    IDS_SL_OP_RENAME,
    IDS_SL_OP_COMPARE,
    IDS_SL_DELETE_CAPTION,
    IDS_SL_OP_RUNNING,               // a drop or paste while an operation runs
    IDS_SL_INTO_ITSELF,              // "%s": a folder dropped onto itself or into its subfolder
    IDS_SL_SAME_FOLDER_MOVE,         // Shift-drop onto the items' own folder
    IDS_SL_MENU_CUT,
    IDS_SL_MENU_PASTE,
    IDS_SL_MENU_DELETE,
    IDS_SL_NOTHING_TO_PASTE,
    IDS_SL_MOUNT_LEFT,               // "%s": a mount point a Delete or Move leaves alone
    IDS_SL_COPY_MARK,                // after the name of a copy beside its original
    IDS_SL_COPY_MARK_N,              // "%d": the same, from the second copy on
    IDS_SL_REPLACED_LEFT,            // "%s": an item replaced by another after the Delete question
    IDS_SL_OP_TRASH,                 // the name of kind 6
    IDS_SL_TRASH_QUESTION,           // "%d": the selected count
    IDS_SL_TRASH_TREE_QUESTION,      // "%s": the folder's name
    IDS_SL_NO_TRASH_QUESTION,        // "%d": the selected count, some on a file system without a trash
    IDS_SL_NO_TRASH_TREE_QUESTION,   // "%s": the folder's name, on a file system without a trash
};

// The text of a file-operation string number; empty for any other number.
QString LoadSlFileOpString(int id);
