// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    ID_SELECT_ALL = 57642,
    ID_ABOUT = 57664,
    ID_EXIT = 57665,
    ID_HELP = 57670,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUSBAR = 59393,
};

// A command's texts and look: the menu text, the status bar prompt, the tool tip, and the icon
// from the desktop's theme with a built-in fallback.
struct CommandInfo
{
    int nId;
    QString strMenu;
    QString strPrompt;
    QString strTip;
    QString strThemeIcon;
    QStyle::StandardPixmap fallbackIcon;
};

// The entry of id; a default-constructed one with id 0 when there is none.
const CommandInfo &FindCommand(int nId);
