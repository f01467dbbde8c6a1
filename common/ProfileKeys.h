// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Profile values that both programs read: the copy tool owns them, the browser reads them and
// writes the picked folder for the copy tool. Each program keeps its other values to itself.
inline const QString PROFILE_SECTION_SETTINGS = QStringLiteral("Settings");
inline const QString PROFILE_FOLDER = QStringLiteral("Folder");             // folder handed back
inline const QString PROFILE_BUFFER_SIZE = QStringLiteral("BufferSize");    // KB
inline const QString PROFILE_BUFFER_SIZE_FTP = QStringLiteral("BufferSizeFTP"); // KB
inline const QString PROFILE_HISTORY_COUNT = QStringLiteral("HistoryCount");

// The section of the history lists (HistoryList.h); each program names its own lists in it.
inline const QString PROFILE_SECTION_HISTORY = QStringLiteral("History");
