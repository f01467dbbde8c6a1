// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Texts of the browser's start-up and About box. The command texts are in FrameCommands.cpp,
// the texts the views share in scanlet/list/SlStrings.
inline const QString ABOUT_CAPTION = QStringLiteral("バージョン情報(Scanlet)");
inline const QString ABOUT_VERSION = QStringLiteral("Scanlet Version 1.50");
inline const QString APP_DISPLAY_NAME = QStringLiteral("Scanlet");
inline const QString STORE_NOT_FILE =
    QStringLiteral("\"%1\" is not a regular file: the settings are neither read nor written.");
