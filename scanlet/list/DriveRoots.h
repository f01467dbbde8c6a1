// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The browser's two roots: Computer (home, "/" and the mounted file systems a user keeps files
// on) and Network (mounted network file systems and desktop network shares).
enum class DriveRoot { Computer, Network };

struct DriveItem
{
    QString strPath;     // mount point, or the home folder
    QString strName;     // label or folder name, as the tree and the Name column show it
    QString strType;     // file-system type and device, for the Type column
    bool bRemovable = false;
    bool bNetwork = false;
};

// The address of the Trash item under Computer, in the path box, the history and the tree.
inline const QString TRASH_URI = QStringLiteral("trash:///");
// True for "trash:", "trash:/" and "trash:///" (what users type for the Trash).
bool IsTrashUri(const QString &text);

QString DriveRootName(DriveRoot root);
// Read from the mount table; no statvfs here, so a dead network mount cannot block the caller.
QList<DriveItem> DriveRootChildren(DriveRoot root);
