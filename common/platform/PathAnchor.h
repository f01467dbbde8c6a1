// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/platform/FileIdentity.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace Platform {

// An open folder, closed when its last holder lets go.
class FolderFd
{
public:
    explicit FolderFd(int fd) : m_fd(fd) {}
    ~FolderFd();
    FolderFd(const FolderFd &) = delete;
    FolderFd &operator=(const FolderFd &) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// Where a call acts: a name inside an open folder, or (no folder) a path as written.
struct AtPath {
    std::shared_ptr<const FolderFd> folder;
    QByteArray name;

    int Fd() const;
    bool IsAnchored() const { return bool(folder); }
};

// Reaches the entries below one root through open folder handles, so that no link below the
// root is ever followed and a folder swapped for a link while a job runs is never entered: a
// link in the way fails with ERROR_CANT_RESOLVE_FILENAME. The root's own path is resolved as
// written (the user chose it, links included); a root that does not exist yet is anchored at
// its nearest existing ancestor. Paths outside the root pass through unchanged.
//
// The folder of the last lookup is kept open, so a job that works through one folder at a time
// opens each folder once. Used by one thread.
class PathAnchor
{
public:
    // False (last error set) when not even an ancestor of root can be opened; the anchor is
    // then unset and paths pass through.
    bool SetRoot(const QString &root);
    void Clear();
    bool IsSet() const { return bool(m_base); }
    // The device and inode of the folder the anchor holds open; false when unset.
    bool RootIdentity(FileIdentity &identity) const;

    // The folder holding path's last component, and that component. A path that is the anchor's
    // base itself or lies outside it passes through. False (last error set: 3 for a missing
    // folder, 1921 for a link in the way) when the folder cannot be reached.
    bool Resolve(const QByteArray &path, AtPath &at);
    // The folder path itself, as a folder handle and ".".
    bool ResolveFolder(const QByteArray &path, AtPath &at);
    // Drops a kept folder at or below path, after path was removed or renamed.
    void Forget(const QByteArray &path);

private:
    // rel below the base, without leading or trailing separators (a view into path); false
    // when path is not below.
    bool RelativeToBase(const QByteArray &path, QByteArrayView &rel) const;
    bool OpenFolder(QByteArrayView rel, std::shared_ptr<const FolderFd> &folder);

    std::shared_ptr<const FolderFd> m_base;
    QByteArray m_basePath;  // as the caller writes it, without trailing separators
    std::shared_ptr<const FolderFd> m_kept;
    QByteArray m_keptRel;
};

// path without separators at its end ("/" stays).
QByteArray WithoutTrailingSlashes(QByteArray path);

// Resolves through anchor when there is one, else passes path through.
bool ResolveAt(PathAnchor *anchor, const QByteArray &path, AtPath &at);
bool ResolveFolderAt(PathAnchor *anchor, const QByteArray &path, AtPath &at);
// The device and inode of the folder path as anchor reaches it, no link followed (a link there
// is not the folder); false with the last error set when it cannot be reached.
bool GetFolderIdentityAt(PathAnchor *anchor, const QString &path, FileIdentity &identity);
// Stores the error of a failed call on at: a missing entry in an open folder is 2, never 3.
bool FailAt(int err, const AtPath &at);

} // namespace Platform
