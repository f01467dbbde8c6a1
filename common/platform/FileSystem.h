// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/platform/Errors.h"
#include "common/platform/PathAnchor.h"

#include <QString>

// Windows-style file system calls over POSIX. Every call that fails returns false (or the
// documented invalid value) and leaves its error number in Platform::GetLastError().
// Symbolic links are never followed: every call acts on the link itself. With an anchor, paths
// below its root are reached through open folders without following any link on the way.

constexpr quint32 FILE_ATTRIBUTE_READONLY = 0x1;   // no owner write bit
constexpr quint32 FILE_ATTRIBUTE_HIDDEN = 0x2;     // name begins with '.'
constexpr quint32 FILE_ATTRIBUTE_SYSTEM = 0x4;     // never set on Linux
constexpr quint32 FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr quint32 FILE_ATTRIBUTE_DEVICE = 0x40;    // fifo, socket or device node
constexpr quint32 FILE_ATTRIBUTE_REPARSE_POINT = 0x400; // symbolic link (plus 0x10 for a folder target)
constexpr quint32 INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

namespace Platform {

constexpr qsizetype MAX_NAME_UNITS = 260;

// One record of a folder enumeration (the find-data record).
struct FindRecord {
    quint32 dwFileAttributes = 0;
    quint32 nMode = 0;            // st_mode & (S_IFMT | 07777); 0 when unknown
    quint64 nFileSize = 0;
    quint64 ftCreationTime = 0;   // birth time where the file system keeps one, else write time
    quint64 ftLastAccessTime = 0;
    quint64 ftLastWriteTime = 0;
    char16_t cFileName[MAX_NAME_UNITS + 1] = {};
    qsizetype nNameLength = 0;

    QString FileName() const { return QString(reinterpret_cast<const QChar *>(cFileName), nNameLength); }
};

// Enumeration handles: 0 and INVALID_FIND_HANDLE both mean "none".
using FindHandle = quintptr;
constexpr FindHandle INVALID_FIND_HANDLE = ~FindHandle(0);

// spec is either "folder/PATTERN" where the last component holds '*' or '?' ("*" and "*.*"
// match every name, "." and ".." included), or a single path, which yields that one entry.
// Fails with 3 for a missing folder, 2 when nothing matches, 5 for an unreadable folder.
FindHandle FindFirstFile(const QString &spec, FindRecord &record, PathAnchor *anchor = nullptr);
// False with ERROR_NO_MORE_FILES at the end. Entries that vanish while listed are skipped.
bool FindNextFile(FindHandle handle, FindRecord &record);
void FindClose(FindHandle handle);

// lstat of one path; false when it cannot be read.
bool GetFileInfo(const QString &path, FindRecord &record, PathAnchor *anchor = nullptr);
// The attribute word of path, or INVALID_FILE_ATTRIBUTES.
quint32 GetFileAttributes(const QString &path, PathAnchor *anchor = nullptr);
// Only the read-only bit has an effect: set, it removes every write bit; cleared, it adds the
// owner write bit. Succeeds without effect on a symbolic link.
bool SetFileAttributes(const QString &path, quint32 attributes, PathAnchor *anchor = nullptr);
// Sets st_mode & 07777 (no effect on a symbolic link).
bool SetFileMode(const QString &path, quint32 mode, PathAnchor *anchor = nullptr);
// Sets access and write time; the creation time cannot be set.
bool SetFileTimes(const QString &path, quint64 ftLastAccess, quint64 ftLastWrite, PathAnchor *anchor = nullptr);

// mode before the umask; callers that copy a folder give 0700 and its own mode once it is filled.
bool CreateDirectory(const QString &path, PathAnchor *anchor = nullptr, quint32 mode = 0777);
// rmdir: ERROR_DIR_NOT_EMPTY when entries remain.
bool RemoveDirectory(const QString &path, PathAnchor *anchor = nullptr);
// unlink of a file or link; a read-only file is refused with ERROR_ACCESS_DENIED, a folder too.
bool DeleteFile(const QString &path, PathAnchor *anchor = nullptr);
// The same for a file whose attributes were just listed: a listed read-only file or folder is
// refused at once, anything else is unlinked without looking again.
bool DeleteListedFile(const QString &path, quint32 listedAttributes, PathAnchor *anchor = nullptr);
// Never replaces: ERROR_ALREADY_EXISTS when the target exists, ERROR_NOT_SAME_DEVICE across
// file systems.
bool MoveFile(const QString &oldPath, const QString &newPath, PathAnchor *oldAnchor = nullptr,
              PathAnchor *newAnchor = nullptr);
// Copies a symbolic link as a link (fail-safe replace of an existing non-folder target), with
// the given times and, as root, the source link's owner.
bool CopySymlink(const QString &source, const QString &target, quint64 ftLastAccess, quint64 ftLastWrite,
                 PathAnchor *sourceAnchor = nullptr, PathAnchor *targetAnchor = nullptr);
// The text of the symbolic link path.
bool ReadSymlink(const QString &path, QByteArray &text, PathAnchor *anchor = nullptr);
// Gives the folder target the mode, times and, as root, owner and group of the folder source,
// each only where it differs. False when either is no folder (a link included) or a change
// fails.
bool CopyFolderState(const QString &source, const QString &target, PathAnchor *sourceAnchor = nullptr,
                     PathAnchor *targetAnchor = nullptr);

// statvfs: cluster size f_frsize, total f_blocks, free f_bavail.
bool GetDiskFreeSpace(const QString &path, quint64 &clusterSize, quint64 &totalClusters, quint64 &freeClusters);
// "/" or a mount point (after removing trailing separators).
bool IsMountRoot(const QString &path);
// Equal st_dev; a path that does not exist yet counts by its nearest existing ancestor.
bool IsSameFileSystem(const QString &a, const QString &b);
// On one mount (statx mount id; equal st_dev where the kernel gives none): only then can a rename
// between them work. Two bind mounts of one file system share st_dev but not their mount.
bool IsSameMount(const QString &a, const QString &b);
// Both paths exist and name the same inode (links not followed).
bool IsSameFile(const QString &a, const QString &b, PathAnchor *anchorA = nullptr, PathAnchor *anchorB = nullptr);
bool IsRunningAsRoot();

} // namespace Platform
