// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStyle>

// The frame's command ids.
enum FrameCommand : int {
    ID_UP = 32770,
    ID_NEW_FOLDER = 32771,
    ID_BACK = 32772,
    ID_FORWARD = 32773,
    ID_NEW_FILE = 32780,
    ID_DELETE = 32781,
    ID_RENAME = 32782,
    ID_EXTRACT = 32783,
    ID_COMPRESS = 32784,
    ID_CONTEXT_MENU = 32788,
    ID_OPEN_COMBO = 32789,
    ID_INVERT_SELECT = 32790,
    ID_FILE_MASK = 32796,
    ID_COPY_PATH = 32797,
    ID_REFRESH = 32800,
    ID_TREE_SIZE = 32801,
    ID_REAL_NAME = 32802,
    ID_LARGE_ICONS = 32803,
    ID_DETAILS = 32804,
    ID_THUMBNAILS = 32805,
    ID_EXPAND_SUBFOLDERS = 32808,
    ID_STOP = 32814,
    ID_SELECT_DUPLICATES = 32816,
    ID_COPY_TITLE = 32824,
    ID_OPEN_PATH = 32900,
    ID_SELECT_AND_EXIT = 32901,
    ID_CLOSE_PICK = 32902,
    ID_OPEN_OR_SELECT = 32903,
    ID_DELETE_FOR_GOOD = 32904,
    ID_EMPTY_TRASH = 32905,
    ID_GO_HOME = 32910,
    ID_FOCUS_PATH = 32911,
    ID_SHOW_HIDDEN = 32912,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_SELECT_ALL = 57642,
    ID_ABOUT = 57664,
    ID_EXIT = 57665,
    ID_HELP = 57670,
    ID_VIEW_TOOLBAR = 59392,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_STATUSBAR = 59393,
};

// A command's texts and look: the menu text, the status bar prompt, the tool tip, its name, and the icon
// from the desktop's theme with a built-in fallback.
struct CommandInfo
{
    int nId;
    QString strMenu;
    QString strPrompt;
    QString strTip;
    QString strName; // what assistive tools read: no mnemonic, no key name
    QString strThemeIcon;
    QStyle::StandardPixmap fallbackIcon;
};

// The entry of id in the language of the installed translation; one with id 0 when there is none.
CommandInfo FindCommand(int nId);

// A key and the command it runs.
struct CommandKey
{
    QKeySequence key;
    int nId;
};
// Keys that act only while the tree or the list itself has the focus; in the path box and in
// an editor they keep their ordinary meaning.
const QList<CommandKey> &ViewKeys();
// Keys that act anywhere in the window; the menus show them.
const QList<CommandKey> &WindowKeys();
