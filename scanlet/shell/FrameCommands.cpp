// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/FrameCommands.h"

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// SP_CustomBase marks "no standard icon"; entries that give no fallback get it by default.
constexpr auto NO_ICON = QStyle::SP_CustomBase;

// A command as stored: English texts, translated when looked up. The second text is
// "prompt\ntip", as the commands' strings are stored.
struct CommandSource
{
    int nId;
    const char *pMenu;
    // pText holds "prompt\ntip", or a prompt alone without the newline, or null.
    const char *pText;
    QString strThemeIcon = {};
    QStyle::StandardPixmap fallbackIcon = NO_ICON;
};

// The translation context of the commands' texts.
struct FrameCommands
{
    // This gives tr() the context "FrameCommands", under which the texts below are looked up.
    Q_DECLARE_TR_FUNCTIONS(FrameCommands)
public:
    static const QList<CommandSource> &Commands();
};

const QList<CommandSource> &FrameCommands::Commands()
{
    // QT_TR_NOOP only marks the texts for extraction; Translate translates them at lookup. The
    // list is built once, on the first call. A null menu text, as for Extract and Compress, or a
    // null text, as for Copy Title, gives an empty string later.
    static const QList<CommandSource> commands = {
        {ID_UP, QT_TR_NOOP("&Up"), QT_TR_NOOP("Go to the parent folder\nUp (Backspace)"),
         u"go-up"_s, QStyle::SP_FileDialogToParent},
        {ID_NEW_FOLDER, QT_TR_NOOP("&New Folder"), QT_TR_NOOP("Create a new folder\nNew Folder"),
         u"folder-new"_s, QStyle::SP_FileDialogNewFolder},
        {ID_BACK, QT_TR_NOOP("&Back"), QT_TR_NOOP("Go back to the previous folder\nBack"),
         u"go-previous"_s, QStyle::SP_ArrowBack},
        {ID_FORWARD, QT_TR_NOOP("&Forward"), QT_TR_NOOP("Go forward to the next folder\nForward"),
         u"go-next"_s, QStyle::SP_ArrowForward},
        {ID_NEW_FILE, QT_TR_NOOP("New &File"), QT_TR_NOOP("Create a new file\nNew File"),
         u"document-new"_s, QStyle::SP_FileIcon},
        {ID_DELETE, QT_TR_NOOP("&Delete"), QT_TR_NOOP("Delete the selected items\nDelete (Del)"),
         u"edit-delete"_s, QStyle::SP_TrashIcon},
        {ID_DELETE_FOR_GOOD, QT_TR_NOOP("Delete for &Good\tShift+Del"),
         QT_TR_NOOP("Delete the selected items without the trash\nDelete for good (Shift+Del)")},
        {ID_EMPTY_TRASH, QT_TR_NOOP("&Empty Trash"),
         QT_TR_NOOP("Delete every item in the trash for good\nEmpty Trash"), u"user-trash"_s, QStyle::SP_TrashIcon},
        {ID_RENAME, QT_TR_NOOP("Rena&me\tF2"), QT_TR_NOOP("Rename the selected item\nRename")},
        {ID_EXTRACT, nullptr, QT_TR_NOOP("Extract the archive here\nExtract"), u"archive-extract"_s,
         QStyle::SP_ArrowDown},
        {ID_COMPRESS, nullptr, QT_TR_NOOP("Compress the selected files and folders\nCompress"),
         u"archive-insert"_s,
         QStyle::SP_ArrowUp},
        {ID_INVERT_SELECT, QT_TR_NOOP("&Invert Select"),
         QT_TR_NOOP("Invert the selection\nInvert Selection")},
        {ID_FILE_MASK, QT_TR_NOOP("File &Mask"),
         QT_TR_NOOP("Show only the files that match a mask\nFile Mask"),
         u"view-filter"_s, QStyle::SP_FileDialogContentsView},
        {ID_COPY_PATH, QT_TR_NOOP("Copy &Path"),
         QT_TR_NOOP("Copy the full path of the folder shown\nCopy Path")},
        {ID_REFRESH, QT_TR_NOOP("&Refresh\tF5"), QT_TR_NOOP("Read the folder again\nRefresh (F5)"),
         u"view-refresh"_s, QStyle::SP_BrowserReload},
        {ID_TREE_SIZE, QT_TR_NOOP("Tree Si&ze"),
         QT_TR_NOOP("Add up the size of the files in each folder\nTree Size")},
        {ID_REAL_NAME, QT_TR_NOOP("Real &Name"),
         QT_TR_NOOP("Show file names with their case as stored\nReal Name")},
        {ID_LARGE_ICONS, QT_TR_NOOP("Lar&ge Icons"), QT_TR_NOOP("Show large icons"), u"view-list-icons"_s,
         QStyle::SP_FileDialogListView},
        {ID_DETAILS, QT_TR_NOOP("&Details"), QT_TR_NOOP("Show details"), u"view-list-details"_s,
         QStyle::SP_FileDialogDetailedView},
        {ID_THUMBNAILS, QT_TR_NOOP("Thumbnails"), QT_TR_NOOP("Show thumbnails"), u"view-preview"_s,
         QStyle::SP_FileDialogInfoView},
        {ID_EXPAND_SUBFOLDERS, QT_TR_NOOP("E&xpand Subfolders"),
         QT_TR_NOOP("List the files of all subfolders too\nExpand Subfolders"), u"view-list-tree"_s,
         QStyle::SP_DirOpenIcon},
        {ID_STOP, QT_TR_NOOP("&Stop"), QT_TR_NOOP("Stop reading\nStop"), u"process-stop"_s, QStyle::SP_BrowserStop},
        {ID_SELECT_DUPLICATES, QT_TR_NOOP("Select Duplicate files"),
         QT_TR_NOOP("Select files whose size and content equal another's\nSelect Duplicates")},
        {ID_COPY_TITLE, QT_TR_NOOP("Copy &Title"), nullptr},
        {ID_EDIT_CUT, QT_TR_NOOP("Cu&t"), QT_TR_NOOP("Cut the selected files\nCut"), u"edit-cut"_s},
        {ID_EDIT_COPY, QT_TR_NOOP("&Copy"), QT_TR_NOOP("Copy the selected files\nCopy"), u"edit-copy"_s},
        {ID_EDIT_PASTE, QT_TR_NOOP("&Paste"), QT_TR_NOOP("Paste the files\nPaste"), u"edit-paste"_s},
        {ID_GO_HOME, QT_TR_NOOP("&Home Folder"), QT_TR_NOOP("Go to the home folder\nHome"), u"go-home"_s,
         QStyle::SP_DirHomeIcon},
        {ID_SHOW_HIDDEN, QT_TR_NOOP("Show &Hidden Files"),
         QT_TR_NOOP("Show or hide files whose names begin with a dot\nHidden Files")},
        {ID_SELECT_AND_EXIT, QT_TR_NOOP("OK"),
         QT_TR_NOOP("Choose the current folder and close\nChoose Folder")},
        {ID_SELECT_ALL, QT_TR_NOOP("Select &All\tCtrl+A"),
         QT_TR_NOOP("Select all items\nSelect All (Ctrl+A)"),
         u"edit-select-all"_s, QStyle::SP_DialogApplyButton},
        {ID_ABOUT, QT_TR_NOOP("&About Browser..."),
         QT_TR_NOOP("Show the version and copyright of Scanlet\nAbout")},
        {ID_EXIT, QT_TR_NOOP("E&xit"), QT_TR_NOOP("Quit Scanlet\nExit")},
        {ID_HELP, QT_TR_NOOP("Contents..."), QT_TR_NOOP("Show the Scanlet manual\nHelp")},
        {ID_VIEW_TOOLBAR, QT_TR_NOOP("&Toolbar"),
         QT_TR_NOOP("Show or hide the toolbar\nToolbar")},
        {ID_VIEW_STATUSBAR, QT_TR_NOOP("&Status Bar"),
         QT_TR_NOOP("Show or hide the status bar\nStatus Bar")},
    };
    // The static list outlives every caller, so returning a reference is valid.
    return commands;
}

QString Translate(const char *text)
{
    // A null text gives an empty string, which FindCommand treats as "not given".
    return text ? FrameCommands::tr(text) : QString();
}

// "&Refresh\tF5" -> "Refresh", "Up (Backspace)" -> "Up", "About Browser..." -> "About Browser".
QString PlainName(QString text)
{
    // Everything from a tab on is the shortcut column of a menu text, so it is cut off.
    text.truncate(text.indexOf(u'\t') < 0 ? text.size() : text.indexOf(u'\t'));
    // Removes a trailing key note in parentheses such as "(Backspace)", "(F5)", "(Ctrl+A)" or
    // "(&X)", together with the spaces before it.
    static const QRegularExpression keyNote(u"\\s*\\((&.|BS|Backspace|Del|F\\d+|(Ctrl|Alt|Shift)\\+.*)\\)$"_s);
    text.remove(keyNote);
    // "&&" is parked as \x01 so that the single '&' mnemonics can be removed; it then comes back
    // as one literal '&'.
    text.replace(u"&&"_s, u"\x01"_s).remove(u'&').replace(u'\x01', u'&');
    if (text.endsWith(u"..."_s))
        text.chop(3);
    return text.trimmed();
}

} // namespace

// A linear search over the list. The text is split at its first newline into prompt and tip, and
// the plain name comes from the menu text, else the tip, else the prompt. For example, Refresh
// gives the menu "&Refresh\tF5", the prompt "Read the folder again", the tip "Refresh (F5)" and
// the name "Refresh".
CommandInfo FindCommand(int nId)
{
    for (const CommandSource &source : FrameCommands::Commands()) {
        if (source.nId != nId)
            continue;
        const QString text = Translate(source.pText);
        // lf is -1 when there is no tip, as for "Show large icons"; left(-1) then returns the
        // whole text as the prompt, and the tip stays empty.
        const qsizetype lf = text.indexOf(u'\n');
        const QString menu = Translate(source.pMenu);
        const QString tip = lf < 0 ? QString() : text.mid(lf + 1);
        // Extract has no menu text, so its name comes from the tip "Extract"; Copy Title has no
        // text, so its name comes from its menu "Copy &Title".
        const QString name = PlainName(!menu.isEmpty() ? menu : !tip.isEmpty() ? tip : text.left(lf));
        return {nId, menu, text.left(lf), tip, name, source.strThemeIcon, source.fallbackIcon};
    }
    // An unknown id gives id 0 with empty texts and no icon, which callers can test.
    return {0, {}, {}, {}, {}, {}, NO_ICON};
}

// These keys act in the views. Return and Enter map to the same command, and Backspace goes up
// like Alt+Up in the window keys.
const QList<CommandKey> &ViewKeys()
{
    static const QList<CommandKey> keys = {
        {QKeySequence(Qt::CTRL | Qt::Key_A), ID_SELECT_ALL},
        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), ID_COPY_TITLE},
        {QKeySequence(Qt::Key_Backspace), ID_UP},
        {QKeySequence(Qt::Key_Delete), ID_DELETE},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_DELETE_FOR_GOOD},
        {QKeySequence(Qt::Key_Escape), ID_CLOSE_PICK},
        {QKeySequence(Qt::SHIFT | Qt::Key_F10), ID_CONTEXT_MENU},
        {QKeySequence(Qt::Key_F2), ID_RENAME},
        {QKeySequence(Qt::Key_F4), ID_OPEN_COMBO},
        {QKeySequence(Qt::Key_F5), ID_REFRESH},
        {QKeySequence(Qt::Key_Return), ID_OPEN_OR_SELECT},
        {QKeySequence(Qt::Key_Enter), ID_OPEN_OR_SELECT},
    };
    return keys;
}

// These keys act anywhere in the window: navigation, focus moves between panes, and the
// hidden-files toggle.
const QList<CommandKey> &WindowKeys()
{
    static const QList<CommandKey> keys = {
        {QKeySequence(Qt::ALT | Qt::Key_Left), ID_BACK},
        {QKeySequence(Qt::ALT | Qt::Key_Right), ID_FORWARD},
        {QKeySequence(Qt::ALT | Qt::Key_Up), ID_UP},
        {QKeySequence(Qt::ALT | Qt::Key_Home), ID_GO_HOME},
        {QKeySequence(Qt::CTRL | Qt::Key_L), ID_FOCUS_PATH},
        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
        {QKeySequence(Qt::CTRL | Qt::Key_H), ID_SHOW_HIDDEN},
    };
    return keys;
}
