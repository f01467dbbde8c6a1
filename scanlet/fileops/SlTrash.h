// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The desktop's trash (the freedesktop trash layout) through GIO: each file system has its
// own, in the home folder's data folder or at the top of the mount.

// The trash of the home folder's file system: $XDG_DATA_HOME/Trash (GLib reads the variable
// once, at its first use in the process).
QString HomeTrashFolder();
// True when GIO would move path to a trash: false where its file system has none (the home
// file system always has one; others when a trash folder of this user is there already, never
// on internal mounts such as tmpfs) or the item cannot be moved. Reads metadata only.
bool CanMoveToTrash(const QString &path);
// Moves path (a folder with everything in it) to the trash of its file system. False with the
// last error set (50 where that file system has no trash).
bool MoveToTrash(const QString &path);
