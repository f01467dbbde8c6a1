// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One item in a trash (the freedesktop trash layout): the item under files/ and its
// description under info/.
struct TrashItem {
    QString strName;          // the name it had, as the list shows it
    QString strOriginalPath;  // where it was (absolute, also for a trash at the top of a mount)
    QDateTime deletionDate;   // local time, as the description stores it; invalid when unknown
    quint64 nSize = 0;        // bytes; a folder's files added up, links not followed
    bool bFolder = false;
    QString strTrashPath;     // <trash>/files/<name>
    QString strInfoPath;      // <trash>/info/<name>.trashinfo
};

// The trashes of this user: the home trash and, where they exist, the trashes at the top of
// each mounted file system (<mount>/.Trash/<uid> and <mount>/.Trash-<uid>). Reads the mount
// table and looks at those folders: run it off the user-interface thread.
QStringList TrashFolders();

// The items of the trashes, newest first. An item without a readable description is listed
// under its own name without an original place (it cannot be restored).
QList<TrashItem> ListTrash(const QStringList &trashFolders);

// Moves item back to its original place, or to target (another name there), making missing
// folders on the way. Nothing is ever replaced: false with ERROR_ALREADY_EXISTS when an item of
// that name is there, with another error when the move failed. The description goes once the
// item is back.
bool RestoreTrashItem(const TrashItem &item, const QString &target = {});

// The first "<stem><n><extension>" beside path that is free, as a copy onto itself is named.
QString FreeNameBeside(const QString &path);

// Removes the descriptions of items whose files are gone (after a Delete for good of them).
void RemoveOrphanDescriptions(const QList<TrashItem> &items);
