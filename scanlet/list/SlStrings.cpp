// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlStrings.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {
// The translation context of the texts below.
struct SlStrings
{
    // Gives the struct a static tr() whose translation context is "SlStrings", so every text below
    // is looked up under that one context.
    Q_DECLARE_TR_FUNCTIONS(SlStrings)
};
} // namespace

// Returns the text for a string number; a number with no case here is passed on to the file
// operations' table.
QString LoadSlString(int id)
{
    // Each source text is also the key its translation is found by: changing a text's wording
    // makes existing translations of it miss until they are redone.
    switch (id) {
    case IDS_SL_NOT_FOUND: return SlStrings::tr("\"%s\" was not found.");
    case IDS_SL_APP_TITLE: return SlStrings::tr("Browser");
    case IDS_SL_READY: return SlStrings::tr("Ready");
    // Left out of translation: this text only sizes the free-space pane and is not shown as a
    // message.
    case IDS_SL_FREE_PANE_WIDTH: return u"C: 1,000,000MB Free"_s;
    case IDS_SL_OBJECTS: return SlStrings::tr("%d object(s)");
    // The kilobyte figure comes in as text through %s, so it appears exactly as the caller
    // formatted it.
    case IDS_SL_OBJECTS_TOTAL: return SlStrings::tr("%d object(s), %sKB total");
    case IDS_SL_OBJECTS_SELECTED: return SlStrings::tr("%d object(s), %sKB selected");
    case IDS_SL_SEARCH: return SlStrings::tr("Search: %s ...");
    case IDS_SL_LISTING: return SlStrings::tr("Listing: %s ...");
    case IDS_SL_NO_OBJECTS: return SlStrings::tr("no objects");
    case IDS_SL_FILES_SO_FAR: return SlStrings::tr("%d file(s), %s ...");
    case IDS_SL_HEADER_NAME: return SlStrings::tr("Name");
    case IDS_SL_HEADER_SIZE: return SlStrings::tr("Size");
    case IDS_SL_HEADER_TYPE: return SlStrings::tr("Type");
    case IDS_SL_HEADER_DATE: return SlStrings::tr("Date");
    case IDS_SL_HEADER_ATTRIBUTES: return SlStrings::tr("Attributes");
    case IDS_SL_HEADER_USE: return SlStrings::tr("Use");
    case IDS_SL_HEADER_FOLDER: return SlStrings::tr("Folder");
    case IDS_SL_HEADER_TOTAL: return SlStrings::tr("Total");
    case IDS_SL_HEADER_FREE: return SlStrings::tr("Free");
    case IDS_SL_HEADER_CLUSTER: return SlStrings::tr("Cluster");
    case IDS_SL_HEADER_PACKED: return SlStrings::tr("Packed");
    case IDS_SL_HEADER_RATIO: return SlStrings::tr("Ratio");
    // The leading space matters: this text is appended straight after the free-space figure.
    case IDS_SL_FREE_SUFFIX: return SlStrings::tr(" free");
    case IDS_SL_ROOT_COMPUTER: return SlStrings::tr("Computer");
    case IDS_SL_ROOT_NETWORK: return SlStrings::tr("Network");
    case IDS_SL_HOME_FOLDER: return SlStrings::tr("Home");
    case IDS_SL_ROOT_FOLDER: return SlStrings::tr("File System");
    case IDS_SL_BAD_NAME: return SlStrings::tr("A name cannot contain \"/\".");
    // An '&' marks the next letter as the item's keyboard mnemonic; Qt underlines that letter and
    // does not show the '&' itself.
    case IDS_SL_MENU_OPEN: return SlStrings::tr("&Open");
    case IDS_SL_MENU_OPEN_WITH: return SlStrings::tr("Open &With");
    case IDS_SL_MENU_NO_APPS: return SlStrings::tr("(no application)");
    case IDS_SL_MENU_COPY: return SlStrings::tr("&Copy");
    case IDS_SL_MENU_COPY_PATH: return SlStrings::tr("Copy &Path");
    case IDS_SL_MENU_RENAME: return SlStrings::tr("Rena&me");
    case IDS_SL_MENU_TERMINAL: return SlStrings::tr("Open &Terminal Here");
    // AddOpenWithMenu fills this with the default application's name.
    case IDS_SL_MENU_DEFAULT_APP: return SlStrings::tr("%s (default)");
    case IDS_SL_OPEN_NO_APP: return SlStrings::tr("No application is set to open \"%s\".");
    case IDS_SL_NO_TERMINAL:
        return SlStrings::tr("The terminal \"%s\" cannot be started. Set TERMINAL to the terminal program to use.");
    // Archives.
    case IDS_SL_MENU_EXTRACT: return SlStrings::tr("E&xtract Here");
    // %s carries libarchive's own error text.
    case IDS_SL_ARCHIVE_UNREADABLE: return SlStrings::tr("The archive cannot be read: %s");
    case IDS_SL_EXTRACT_FAILED: return SlStrings::tr("\"%s\" cannot be extracted: %s");
    case IDS_SL_EXTRACT_NO_SPACE:
        // Both byte counts arrive as text, formatted by the caller.
        return SlStrings::tr("\"%s\" needs %s bytes, but only %s bytes are free there. Nothing was extracted.");
    // The refused entries are listed after this line, each with one of the reason texts below;
    // IDS_SL_EXTRACT_MORE ends a list that was cut short.
    case IDS_SL_EXTRACT_REFUSED: return SlStrings::tr("\"%s\": %d entries were not extracted:");
    case IDS_SL_EXTRACT_MORE: return SlStrings::tr("... and %d more");
    case IDS_SL_OPEN_ENTRY_FAILED: return SlStrings::tr("\"%s\" cannot be opened: %s");
    case IDS_SL_EXTRACT_STATUS: return SlStrings::tr("Extracting: %s ...");
    // These ten reasons follow the order of ExtractRefusalReason, so a new reason needs its number
    // and text at the same place as in that enumeration.
    case IDS_SL_EXR_ABSOLUTE: return SlStrings::tr("absolute path");
    case IDS_SL_EXR_DOTDOT: return SlStrings::tr("path leads out of the folder (\"..\")");
    case IDS_SL_EXR_LINK_OUTSIDE: return SlStrings::tr("link points outside the folder");
    case IDS_SL_EXR_THROUGH_LINK: return SlStrings::tr("a link or file stands in its path");
    case IDS_SL_EXR_EXISTS: return SlStrings::tr("exists already");
    case IDS_SL_EXR_ENCRYPTED: return SlStrings::tr("encrypted");
    case IDS_SL_EXR_SPECIAL: return SlStrings::tr("not a file, folder or link");
    case IDS_SL_EXR_TOO_LARGE: return SlStrings::tr("holds more data than the archive declares");
    case IDS_SL_EXR_READ_FAILED: return SlStrings::tr("cannot be decoded");
    case IDS_SL_EXR_WRITE_FAILED: return SlStrings::tr("cannot be written");
    case IDS_SL_DUP_NO_SAME_SIZE: return SlStrings::tr("No files of the same size were found.");
    case IDS_SL_DUP_ASK_COMPARE:
        // The embedded line break puts the count and the question on lines of their own.
        return SlStrings::tr("%d file(s) have the same size as another file.\nCompare their contents?");
    case IDS_SL_DUP_FOUND: return SlStrings::tr("%d file(s) are identical to another file.");
    case IDS_SL_DUP_NONE: return SlStrings::tr("No identical files were found.");
    case IDS_SL_DUP_READING: return SlStrings::tr("Reading the first block of %d file(s) ...");
    case IDS_SL_SIZE_UNREADABLE: return SlStrings::tr("unknown");
    case IDS_SL_TRASH: return SlStrings::tr("Trash");
    case IDS_SL_TRASH_HEADER_PLACE: return SlStrings::tr("Original Place");
    case IDS_SL_TRASH_HEADER_DELETED: return SlStrings::tr("Deleted");
    case IDS_SL_TRASH_RESTORE: return SlStrings::tr("&Restore");
    // RestoreSelected fills this with the original path, then only the base name and extension of
    // the free name it offers.
    case IDS_SL_TRASH_RESTORE_EXISTS: return SlStrings::tr("\"%s\" exists already and stays as it is. Restore the item from the trash as \"%s\"?");
    case IDS_SL_TRASH_RESTORE_FAILED: return SlStrings::tr("\"%s\" could not be restored: %s");
    case IDS_SL_TRASH_DELETE: return SlStrings::tr("Delete for &Good");
    case IDS_SL_TRASH_EMPTY: return SlStrings::tr("&Empty Trash");
    // Every argument, %d included, is handed to FormatPrintf as a string; the trash view passes
    // the count through QString::number.
    case IDS_SL_TRASH_EMPTY_QUESTION: return SlStrings::tr("Delete all %d item(s) in the trash for good?");
    }
    // Reached for every number without a case above, the file operations' texts among them.
    return LoadSlFileOpString(id);
}
