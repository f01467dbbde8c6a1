// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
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

inline size_t qHash(const FileIdentity &identity, size_t seed = 0)
{
    return qHashMulti(seed, identity.device, identity.inode);
}

// stat with links followed. False when path cannot be reached; identity is then unchanged.
bool GetFileIdentity(const QString &path, FileIdentity &identity);

// True when folder is path itself or one of the folders above it, as the kernel resolves path
// (links, "..", bind mounts of the folder itself); a path that does not exist counts by its
// nearest existing ancestor.
bool IsAtOrBelowFolder(const QString &path, const FileIdentity &folder);

// True when path exists and is no regular file (links followed): a fifo, socket, device or
// folder, whose reading could block or whose replacement would lose it. A path that cannot be
// reached is false: opening it fails without blocking.
bool IsNonRegularFile(const QString &path);

} // namespace Platform
