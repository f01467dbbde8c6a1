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
};

// The applications registered for mimeType (the default one first).
QList<SlAppInfo> AppsForType(const QString &mimeType);
// Launches the application appId with the files; false when it cannot be started.
bool LaunchApp(const QString &appId, const QStringList &paths);
// Opens path with the default application of its type; false when the type has none.
bool OpenWithDefaultApp(const QString &path, const QString &mimeType);
// Opens path with the default application for plain text.
bool OpenWithTextEditor(const QString &path);
