// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwStrings.h"

#include "common/PrintfText.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {
// The translation context of the texts below; report and log lines are formats and stay as they are.
struct FwStrings
{
    // Gives the struct a static tr() whose translation context is FwStrings, so the texts below
    // are looked up under that name.
    Q_DECLARE_TR_FUNCTIONS(FwStrings)
};
} // namespace

QString LoadFwString(int id)
{
    // Each id returns its text directly; a text built with _s bypasses translation and is the same
    // in every locale.
    switch (id) {
    // The '&' marks the keyboard mnemonic letter of a menu item or button.
    case IDS_ABOUT_MENU: return FwStrings::tr("&About Ferrow...");
    case IDS_APP_NAME: return u"Ferrow"_s;
    // The %s placeholders here are printf-style and are filled by FormatFwString from its string
    // list.
    case IDS_DELETE_SHEET: return FwStrings::tr("Delete the sheet \"%s\"?");
    case IDS_ENTER_PATH: return FwStrings::tr("Enter a path.");
    case IDS_SAME_PATHS: return FwStrings::tr("The source and target paths are the same.");
    case IDS_SUMMARY_FILES: return u"%d file(s), %sKB"_s;
    case IDS_SUMMARY_NO_MISMATCH: return u"%d file(s) compared, no mismatch"_s;
    case IDS_SUMMARY_MISMATCHED: return u"%d file(s) compared, %d file(s) mismatched"_s;
    case IDS_CANCELED: return u"*** Canceled"_s;
    case IDS_ERROR_NOTE: return u"  *** Error(%d)"_s;
    case IDS_SUMMARY_TREES: return u"%d file(s), %d tree(s) moved"_s;
    case IDS_CONFIRM_DELETE: return FwStrings::tr("Delete the files in \"%s\"?");
    case IDS_SUMMARY_REMOVED: return u"%d file(s), %sKByte, %d file(s) Removed"_s;
    case IDS_CALCULATING: return FwStrings::tr("Calculate total size ...");
    // Read as printf: the minutes are padded to two characters and the seconds to two digits with
    // zeros, so 3 and 7 give " 3:07".
    case IDS_REMAINING: return FwStrings::tr("%2d:%02d remaining");
    case IDS_RUN_SHEETS: return FwStrings::tr("Run %d sheet(s)?");
    case IDS_INI_NOT_FOUND: return FwStrings::tr("The file ferrow.ini was not found.");
    case IDS_INI_SAVED: return FwStrings::tr("The settings were saved to ferrow.ini.");
    case IDS_INI_LOADED: return FwStrings::tr("The settings were loaded from ferrow.ini.");
    case IDS_ENV_NOT_FOUND: return FwStrings::tr("The environment variable \"%s\" is not set.");
    case IDS_INI_NOT_SAVED: return FwStrings::tr("The settings could not be saved to ferrow.ini.");
    case IDS_ATTRIBUTES_NOT_KEPT: return u"  (extended attributes not kept: %s)"_s;
    case IDS_GUARD_MOST:
        // The \n puts the question on a second line below the count.
        return FwStrings::tr("Sync would remove %d of the %d file(s) in the target folder.\nRemove them?");
    case IDS_GUARD_EMPTY_SOURCE:
        return FwStrings::tr("The source folder is empty: Sync would remove %d of the %d file(s) in the target "
                             "folder.\nRemove them?");
    case IDS_GUARD_KEPT: return u"*** Nothing removed: Sync would have removed %d of the %d file(s) in the target"_s;
    // %1 and %2 are numbered Qt placeholders, not printf ones, so FormatFwString is not the way to
    // fill these texts.
    case IDS_RANGE_INTEGER: return FwStrings::tr("Enter a whole number from %1 to %2.");
    case IDS_MAX_CHARS: return FwStrings::tr("Enter at most %1 characters.");
    case IDS_POSITIVE_INTEGER: return FwStrings::tr("Enter a positive whole number.");
    case IDS_ADD_SHEET: return FwStrings::tr("Add Sheet");
    case IDS_RENAME_LABEL: return FwStrings::tr("Rename Label");
    case IDS_SOURCE: return FwStrings::tr("Source");
    case IDS_TARGET: return FwStrings::tr("Target");
    case IDS_CLOSE: return FwStrings::tr("Close");
    case IDS_TRANSFER_CAPTION: return FwStrings::tr("Move Settings");
    case IDS_TRANSFER_QUESTION:
        return FwStrings::tr("Save the settings of Ferrow to ferrow.ini,\nor load them from it.");
    case IDS_TRANSFER_SAVE: return FwStrings::tr("&Save");
    case IDS_TRANSFER_LOAD: return FwStrings::tr("&Load");
    case IDS_TRANSFER_CANCEL: return FwStrings::tr("Cancel");
    case IDS_TRAY_OPEN: return FwStrings::tr("&Open Ferrow");
    case IDS_TRAY_START_BROWSER: return FwStrings::tr("Start the &Browser");
    case IDS_TRAY_EXIT: return FwStrings::tr("E&xit Ferrow");
    case IDS_TRAY_RUN_BACKUP_SET: return FwStrings::tr("&Run the Backup Set");
    case IDS_HELP_CAPTION: return FwStrings::tr("Ferrow Help");
    case IDS_STORE_NOT_FILE:
        return FwStrings::tr("\"%s\" is not a regular file: the settings are neither read nor written.");
    case IDS_ABOUT_CAPTION: return FwStrings::tr("About Ferrow");
    case IDS_ABOUT_VERSION: return u"Ferrow Version 1.50"_s;
    // An unknown id gives an empty text, so FormatFwString on it formats an empty format.
    default: return {};
    }
}

QString FormatFwString(int id, const QStringList &args)
{
    // Placeholders are filled from args in order; args are strings, so any number must already be
    // text when passed in.
    return FormatPrintf(LoadFwString(id), args);
}
