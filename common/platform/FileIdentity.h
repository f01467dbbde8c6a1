// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

namespace Platform {

// Where a file lives: two names for the same file or folder (a link, "..", a bind mount) have
// equal identities.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// stat with links followed. False when path cannot be reached; identity is then unchanged.
bool GetFileIdentity(const QString &path, FileIdentity &identity);

// True when path exists and is no regular file (links followed): a fifo, socket, device or
// folder, whose reading could block or whose replacement would lose it. A path that cannot be
// reached is false: opening it fails without blocking.
bool IsNonRegularFile(const QString &path);

} // namespace Platform
