// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/FileSystem.h"

#include "common/platform/FileTime.h"
#include "common/platform/NameCodec.h"
#include "common/platform/StatRecord.h"
#include "common/platform/TempName.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/stat.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#ifndef STATX_ATTR_MOUNT_ROOT
#define STATX_ATTR_MOUNT_ROOT 0x00002000
#endif

namespace Platform {

namespace {
QByteArray WithoutTrailingSlashes(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

// The nearest ancestor of path (itself included) that exists, or "." for a relative path.
bool StatNearestExisting(QByteArray path, struct stat &st)
{
    path = WithoutTrailingSlashes(path);
    for (;;) {
        if (::stat(path.isEmpty() ? "." : path.constData(), &st) == 0)
            return true;
        if (path.isEmpty() || path == "/")
            return false;
        const qsizetype slash = path.lastIndexOf('/');
        if (slash < 0)
            path.clear();
        else if (slash == 0)
            path = "/";
        else
            path.truncate(slash);
    }
}
} // namespace

quint32 GetFileAttributes(const QString &path)
{
    FindRecord record;
    return GetFileInfo(path, record) ? record.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

bool SetFileAttributes(const QString &path, quint32 attributes)
{
    const QByteArray p = EncodeName(path);
    struct stat st;
    if (::lstat(p.constData(), &st) != 0)
        return Fail(errno, p);
    if (S_ISLNK(st.st_mode))
        return true; // a link has no mode of its own
    mode_t mode = st.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~mode_t(0222);
    else if (!(mode & S_IWUSR))
        mode |= S_IWUSR;
    if (mode != (st.st_mode & 07777) && ::chmod(p.constData(), mode) != 0)
        return Fail(errno, p);
    return true;
}

bool SetFileMode(const QString &path, quint32 mode)
{
    const QByteArray p = EncodeName(path);
    struct stat st;
    if (::lstat(p.constData(), &st) != 0)
        return Fail(errno, p);
    if (S_ISLNK(st.st_mode))
        return true;
    return ::chmod(p.constData(), mode & 07777) == 0 || Fail(errno, p);
}

bool SetFileTimes(const QString &path, quint64 ftLastAccess, quint64 ftLastWrite)
{
    const QByteArray p = EncodeName(path);
    const timespec times[2] = {TimespecFromFileTime(ftLastAccess), TimespecFromFileTime(ftLastWrite)};
    return ::utimensat(AT_FDCWD, p.constData(), times, AT_SYMLINK_NOFOLLOW) == 0 || Fail(errno, p);
}

bool CreateDirectory(const QString &path)
{
    const QByteArray p = EncodeName(path);
    return ::mkdir(p.constData(), 0777) == 0 || Fail(errno, p);
}

bool RemoveDirectory(const QString &path)
{
    const QByteArray p = EncodeName(path);
    if (::rmdir(p.constData()) == 0)
        return true;
    return errno == EEXIST ? FailWith(ERROR_DIR_NOT_EMPTY) : Fail(errno, p);
}

bool DeleteFile(const QString &path)
{
    const QByteArray p = EncodeName(path);
    struct stat st;
    if (::lstat(p.constData(), &st) != 0)
        return Fail(errno, p);
    // A read-only file waits for the user's consent, as the read-only bit means elsewhere.
    if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)))
        return FailWith(ERROR_ACCESS_DENIED);
    return ::unlink(p.constData()) == 0 || Fail(errno, p);
}

bool DeleteListedFile(const QString &path, quint32 listedAttributes)
{
    if (listedAttributes == INVALID_FILE_ATTRIBUTES)
        return DeleteFile(path);
    const bool link = listedAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
    if (!link && (listedAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return FailWith(ERROR_ACCESS_DENIED);
    const QByteArray p = EncodeName(path);
    // unlink refuses a folder (EISDIR), so an entry that became one since is not lost.
    if (::unlink(p.constData()) == 0)
        return true;
    return errno == EISDIR ? FailWith(ERROR_ACCESS_DENIED) : Fail(errno, p);
}

bool MoveFile(const QString &oldPath, const QString &newPath)
{
    const QByteArray from = EncodeName(oldPath);
    const QByteArray to = EncodeName(newPath);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // The file system does not know RENAME_NOREPLACE: check, then rename.
        struct stat st;
        if (::lstat(to.constData(), &st) == 0)
            return FailWith(ERROR_ALREADY_EXISTS);
        if (::rename(from.constData(), to.constData()) == 0)
            return true;
        err = errno;
    }
    if (err == ENOENT) {
        struct stat st;
        if (::lstat(from.constData(), &st) != 0)
            return Fail(ENOENT, from);
        return FailWith(ERROR_PATH_NOT_FOUND); // the target's folder is missing
    }
    return Fail(err, to);
}

bool CopySymlink(const QString &source, const QString &target, quint64 ftLastAccess, quint64 ftLastWrite)
{
    const QByteArray from = EncodeName(source);
    const QByteArray to = EncodeName(target);
    QByteArray text(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink(from.constData(), text.data(), size_t(text.size()));
    if (length < 0)
        return Fail(errno, from);
    text.truncate(length);

    struct stat st;
    const bool exists = ::lstat(to.constData(), &st) == 0;
    if (exists && (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))))
        return FailWith(ERROR_ACCESS_DENIED);
    // An existing entry is replaced only by a complete link.
    const QByteArray made = exists ? MakeTempLink(text, to) : to;
    if (made.isEmpty() || (!exists && ::symlink(text.constData(), to.constData()) != 0))
        return Fail(errno, to);
    const timespec times[2] = {TimespecFromFileTime(ftLastAccess), TimespecFromFileTime(ftLastWrite)};
    ::utimensat(AT_FDCWD, made.constData(), times, AT_SYMLINK_NOFOLLOW);
    if (exists && ::rename(made.constData(), to.constData()) != 0) {
        const int err = errno;
        ::unlink(made.constData());
        return Fail(err, to);
    }
    return true;
}

bool GetDiskFreeSpace(const QString &path, quint64 &clusterSize, quint64 &totalClusters, quint64 &freeClusters)
{
    const QByteArray p = EncodeName(path);
    struct statvfs vfs;
    if (::statvfs(p.isEmpty() ? "." : p.constData(), &vfs) != 0)
        return Fail(errno, p);
    clusterSize = vfs.f_frsize;
    totalClusters = vfs.f_blocks;
    freeClusters = vfs.f_bavail;
    return true;
}

bool IsMountRoot(const QString &path)
{
    const QByteArray p = WithoutTrailingSlashes(EncodeName(path));
    if (p == "/")
        return true;
    if (p.isEmpty())
        return false;
    struct statx stx;
    if (::statx(AT_FDCWD, p.constData(), AT_NO_AUTOMOUNT, STATX_BASIC_STATS, &stx) != 0 || !S_ISDIR(stx.stx_mode))
        return false;
    if (stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return stx.stx_attributes & STATX_ATTR_MOUNT_ROOT;
    // Older kernels: a mount root sits on another device than its parent.
    struct stat self, parent;
    return ::stat(p.constData(), &self) == 0 && ::stat((p + "/..").constData(), &parent) == 0
        && (self.st_dev != parent.st_dev || self.st_ino == parent.st_ino);
}

bool IsSameFileSystem(const QString &a, const QString &b)
{
    struct stat sa, sb;
    return StatNearestExisting(EncodeName(a), sa) && StatNearestExisting(EncodeName(b), sb) && sa.st_dev == sb.st_dev;
}

bool IsSameFile(const QString &a, const QString &b)
{
    struct stat sa, sb;
    return ::lstat(EncodeName(a).constData(), &sa) == 0 && ::lstat(EncodeName(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool IsRunningAsRoot()
{
    return ::geteuid() == 0;
}

} // namespace Platform
