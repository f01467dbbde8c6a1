// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/platform/PathAnchor.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace Platform {

// Temporary names are ".~tmp<pid>.<random>" beside the target (in target's folder, relative to
// dirFd), so a name left by a writer that died can be told from one still being written.

// Creates a new file under a fresh temporary name (mode 0600, O_CLOEXEC) and returns its
// descriptor, with the name (folder part of target included) in tempName; -1 with errno.
int CreateTempBeside(int dirFd, const QByteArray &target, QByteArray &tempName);
// Creates a file without a name in target's folder (O_TMPFILE, mode 0600); -1 with errno where
// the file system or kernel cannot, or where it could not be given a name later. A writer that
// dies leaves nothing behind.
int CreateUnnamedBeside(int dirFd, const QByteArray &target);
// Gives the unnamed file fd the name target (relative to dirFd); never replaces an existing
// entry (EEXIST). 0 or an errno.
int LinkUnnamed(int fd, int dirFd, const QByteArray &target);
// Creates a symbolic link holding text under a fresh temporary name; returns that name, or
// empty with errno on failure.
QByteArray MakeTempLink(const QByteArray &text, int dirFd, const QByteArray &target);
// A temporary name whose writing process no longer exists on this machine.
bool IsStaleTempName(QStringView name);
// Removes the stale temporary files (and links) in folder, reached through anchor when given;
// folders are never touched. Returns how many went.
int RemoveStaleTemporaries(const QString &folder, PathAnchor *anchor = nullptr);

} // namespace Platform
