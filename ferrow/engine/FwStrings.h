// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The copy tool's texts, by their string numbers.
enum FwStringId : int {
    IDS_ABOUT_MENU = 101,           // window menu item that opens the About box
    IDS_APP_NAME = 129,             // captions and the notification icon's tooltip
    IDS_DELETE_SHEET = 40100,       // "\"%s\"..."
    IDS_ENTER_PATH = 40101,
    IDS_SAME_PATHS = 40102,
    IDS_SUMMARY_FILES = 40103,      // "%d file(s), %sKB"
    IDS_SUMMARY_NO_MISMATCH = 40104,
    IDS_SUMMARY_MISMATCHED = 40105,
    IDS_CANCELED = 40106,
    IDS_ERROR_NOTE = 40107,         // "  *** Error(%d)"
    IDS_SUMMARY_TREES = 40108,
    IDS_CONFIRM_DELETE = 40109,
    IDS_SUMMARY_REMOVED = 40111,
    IDS_CALCULATING = 40114,
    IDS_REMAINING = 40115,
    IDS_RUN_SHEETS = 40116,         // "%d": sheets with the Backup mark
    IDS_INI_NOT_FOUND = 40118,
    IDS_INI_SAVED = 40119,
    IDS_INI_LOADED = 40120,
    IDS_ENV_NOT_FOUND = 40121,
    IDS_INI_NOT_SAVED = 40122,
    IDS_ATTRIBUTES_NOT_KEPT = 40130, // "%s": the error text; ends a file's line once per run
    IDS_GUARD_MOST = 40131,          // "%d" removals, "%d" files in the target
    IDS_GUARD_EMPTY_SOURCE = 40132,  // the same
    IDS_GUARD_KEPT = 40133,          // the same, the log line of a refused removal
    IDS_RANGE_INTEGER = 61714,      // "%1", "%2": Qt-style, fill with QString::arg
    IDS_MAX_CHARS = 61716,          // "%1": Qt-style
    IDS_POSITIVE_INTEGER = 61719,

    // Texts that had no string number of their own: captions, buttons and menu items.
    IDS_ADD_SHEET = 50001,
    IDS_RENAME_LABEL,
    IDS_SOURCE,
    IDS_TARGET,
    IDS_CLOSE,
    IDS_TRANSFER_CAPTION,
    IDS_TRANSFER_QUESTION,
    IDS_TRANSFER_SAVE,
    IDS_TRANSFER_LOAD,
    IDS_TRANSFER_CANCEL,
    IDS_TRAY_OPEN,
    IDS_TRAY_START_BROWSER,
    IDS_TRAY_EXIT,
    IDS_TRAY_RUN_BACKUP_SET,
    IDS_HELP_CAPTION,
    IDS_STORE_NOT_FILE,             // "%s": the settings file that is refused
    IDS_ABOUT_CAPTION,
    IDS_ABOUT_VERSION,
};

// The text of id; empty for an unknown id. Printf-style placeholders are kept as they stand:
// fill them with FormatFwString.
QString LoadFwString(int id);
// LoadFwString(id) with its placeholders filled from args in order (FormatPrintf).
QString FormatFwString(int id, const QStringList &args);
