// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/list/DriveRoots.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QList>
#include <QString>

#include <functional>

// The places a user's other file managers show beside the drives: the XDG user folders
// ($XDG_CONFIG_HOME/user-dirs.dirs: Desktop, Documents, Downloads, ... under the names the
// user's language gave them) and the GTK bookmarks ($XDG_CONFIG_HOME/gtk-3.0/bookmarks).

struct UserDir
{
    QString strPath;
    QString strIcon; // the icon theme's name for that kind of folder
};
// The folders user-dirs.dirs names, in the order file managers show them. "$HOME/..." and
// absolute paths only; a folder set to home itself is switched off and left out.
QList<UserDir> ParseUserDirs(const QByteArray &text, const QString &home);

struct Bookmark
{
    QString strPath;
    QString strLabel; // empty: none given
};
// The local folders of a GTK bookmarks file ("file:///path[ label]" a line); other URIs are
// left out.
QList<Bookmark> ParseBookmarks(const QByteArray &text);

struct UserPlace
{
    DriveItem item;
    QString strIcon;
};
// The Computer items of both files under configHome, folders that exist only, each path once
// and none of the paths in taken (home, "/" and the drives).
QList<UserPlace> UserPlaceItems(const QString &configHome, const QString &home, const QStringList &taken);

// $XDG_CONFIG_HOME, else ~/.config.
QString ConfigHome();

// Tells when either file is written, replaced, created or removed.
class CUserPlacesWatch
{
public:
    explicit CUserPlacesWatch(std::function<void()> changed);

private:
    void Rearm();

    QString m_strConfigHome;
    QFileSystemWatcher m_watcher;
    std::function<void()> m_fnChanged;
};
