// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

// Texts of the browser's start-up and About box. The command texts are in FrameCommands.cpp,
// the texts the views share in scanlet/list/SlStrings.
inline constexpr const char *ABOUT_CAPTION = QT_TRANSLATE_NOOP("ShellStrings", "About Scanlet");
inline const QString ABOUT_VERSION = QStringLiteral("Scanlet Version 1.50");
inline const QString APP_DISPLAY_NAME = QStringLiteral("Scanlet");
inline const QString USAGE_TEXT = QStringLiteral(
    "Usage: scanlet [FOLDER | file:///URI]\n"
    "       scanlet -caption:TEXT -id:N -root:FOLDER\n"
    "       scanlet -h | --help | -V | --version\n"
    "\n"
    "Opens the two-pane folder browser at FOLDER (a path or a file:// URI; a file opens the\n"
    "folder that holds it), else at the folder last shown. -caption:, -id: and -root: start it\n"
    "as the copy tool's folder picker. Settings: $XDG_CONFIG_HOME/k.velt/Ferrow.conf\n");
inline const QString NEEDS_DISPLAY =
    QStringLiteral("scanlet: needs a display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                   "only --help and --version work without one.\n");
// The status bar's pane while a file mask is active.
inline constexpr const char *MASK_PANE = QT_TRANSLATE_NOOP("ShellStrings", "Mask: %1");
inline constexpr const char *STORE_NOT_FILE =
    QT_TRANSLATE_NOOP("ShellStrings", "\"%1\" is not a regular file: the settings are neither read nor written.");

// A text above in the language of the installed translation.
inline QString ShellText(const char *text)
{
    return QCoreApplication::translate("ShellStrings", text);
}
