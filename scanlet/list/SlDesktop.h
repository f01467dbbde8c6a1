// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>


// The desktop's applications and clipboard formats, through GIO's registered MIME-type
// associations. Applications are launched with URI lists, never through a shell.

struct SlAppInfo {
    QString strId;     // desktop file id
    QString strName;
    QString strIcon;   // icon theme name, may be empty
    bool bDefault = false; // the type's default application
};

// The applications registered for mimeType, the default one first and marked.
QList<SlAppInfo> AppsForType(const QString &mimeType);
// Launches the application appId with the files; false when it cannot be started.
bool LaunchApp(const QString &appId, const QStringList &paths);
// Opens path with the desktop's default application for its type, through GIO (so the
// associations `xdg-mime default` sets hold without xdg-utils); GIO finds the type itself,
// mimeType is unused. False when nothing is set to open it or it cannot be started.
bool OpenWithDefaultApp(const QString &path, const QString &mimeType);
// Opens path with the default application for plain text when its content is text (by name
// and content); false for anything else, or when there is no text editor.
bool OpenWithTextEditor(const QString &path);
// $TERMINAL, else x-terminal-emulator: the program Open Terminal Here starts.
QString TerminalProgram();
