// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/FileSystem.h"

#include "common/platform/ExtendedAttributes.h"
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
// Defined here only where the headers lack it; IsMountRoot reads this bit only when the kernel
// also sets it in stx_attributes_mask, so a kernel that does not report it falls through to the
// device comparison.
#define STATX_ATTR_MOUNT_ROOT 0x00002000
#endif

namespace Platform {

namespace {
// The nearest ancestor of path (itself included) that exists, or "." for a relative path.
bool StatNearestExisting(QByteArray path, struct stat &st)
{
    // Trailing slashes go first so that the cut below removes a real component: "a/b/" would
    // otherwise become "a/b" again and stat the same entry twice.
    path = WithoutTrailingSlashes(path);
    for (;;) {
        if (::stat(path.isEmpty() ? "." : path.constData(), &st) == 0)
            return true;
        if (path.isEmpty() || path == "/")
            return false;
        // For a missing "x/y/z" the steps are "x/y", "x", then "" (stat of "."); for a missing
        // "/q" they are "/" and then false, so a relative path always ends at the working folder
        // and an absolute one at "/".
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

quint32 GetFileAttributes(const QString &path, PathAnchor *anchor)
{
    // GetFileInfo goes through the single-path search of FindFile.cpp, so the attributes come from
    // an lstat of the entry itself, a link included.
    FindRecord record;
    return GetFileInfo(path, record, anchor) ? record.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

namespace {
// fchmodat without following a link at the final component, so a file swapped for a link
// since it was looked at cannot lend its permissions to what the link points at.
int ChangeMode(const AtPath &at, mode_t mode)
{
    // The result is an errno value rather than a bool, so a caller can run other calls before
    // reporting this one's error without errno being overwritten in between.
    if (::fchmodat(at.Fd(), at.name.constData(), mode, AT_SYMLINK_NOFOLLOW) == 0)
        return 0;
    // Without /proc the C library cannot do the above; the entry was just seen not to be a link.
    if (errno == ENOTSUP || errno == ENOSYS)
        return ::fchmodat(at.Fd(), at.name.constData(), mode, 0) == 0 ? 0 : errno;
    return errno;
}

bool LstatAt(const AtPath &at, struct stat &st)
{
    return ::fstatat(at.Fd(), at.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// With AT_SYMLINK_NOFOLLOW a link gets its own times; CopySymlink relies on this to stamp a link
// before renaming it into place.
bool SetTimesAt(int dirFd, const char *name, quint64 ftLastAccess, quint64 ftLastWrite)
{
    const timespec times[2] = {TimespecFromFileTime(ftLastAccess), TimespecFromFileTime(ftLastWrite)};
    return ::utimensat(dirFd, name, times, AT_SYMLINK_NOFOLLOW) == 0;
}
} // namespace

bool SetFileAttributes(const QString &path, quint32 attributes, PathAnchor *anchor)
{
    AtPath at;
    if (!ResolveAt(anchor, EncodeName(path), at))
        return false;
    struct stat st;
    if (!LstatAt(at, st))
        return FailAt(errno, at);
    if (S_ISLNK(st.st_mode))
        return true; // a link has no mode of its own
    // Example: 0644 with the read-only bit becomes 0444; 0444 without it becomes 0644; 0755
    // without it stays 0755 and no chmod is made below.
    mode_t mode = st.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~mode_t(0222);
    else if (!(mode & S_IWUSR))
        mode |= S_IWUSR;
    // Nothing is changed when the mode already matches, so a file the process may not chmod still
    // succeeds when it is already in the wanted state.
    if (mode == (st.st_mode & 07777))
        return true;
    const int err = ChangeMode(at, mode);
    return err == 0 || FailAt(err, at);
}

bool SetFileMode(const QString &path, quint32 mode, PathAnchor *anchor)
{
    AtPath at;
    if (!ResolveAt(anchor, EncodeName(path), at))
        return false;
    struct stat st;
    if (!LstatAt(at, st))
        return FailAt(errno, at);
    if (S_ISLNK(st.st_mode))
        return true;
    // Only permission and set-id bits are passed; any file-type bits in mode are dropped.
    const int err = ChangeMode(at, mode & 07777);
    return err == 0 || FailAt(err, at);
}

bool SetFileTimes(const QString &path, quint64 ftLastAccess, quint64 ftLastWrite, PathAnchor *anchor)
{
    AtPath at;
    if (!ResolveAt(anchor, EncodeName(path), at))
        return false;
    return SetTimesAt(at.Fd(), at.name.constData(), ftLastAccess, ftLastWrite) || FailAt(errno, at);
}

bool CreateDirectory(const QString &path, PathAnchor *anchor, quint32 mode)
{
    AtPath at;
    if (!ResolveAt(anchor, EncodeName(path), at))
        return false;
    // The umask still applies to mode, so 0777 usually yields less.
    return ::mkdirat(at.Fd(), at.name.constData(), mode & 07777) == 0 || FailAt(errno, at);
}

bool RemoveDirectory(const QString &path, PathAnchor *anchor)
{
    const QByteArray p = EncodeName(path);
    AtPath at;
    if (!ResolveAt(anchor, p, at))
        return false;
    // rmdir of a non-empty folder may report either EEXIST or ENOTEMPTY depending on the file
    // system; both map to one error.
    if (::unlinkat(at.Fd(), at.name.constData(), AT_REMOVEDIR) != 0)
        return errno == EEXIST || errno == ENOTEMPTY ? FailWith(ERROR_DIR_NOT_EMPTY) : FailAt(errno, at);
    // The anchor is told about the path only once the removal has succeeded.
    if (anchor)
        anchor->Forget(p);
    return true;
}

bool DeleteFile(const QString &path, PathAnchor *anchor)
{
    AtPath at;
    if (!ResolveAt(anchor, EncodeName(path), at))
        return false;
    struct stat st;
    if (!LstatAt(at, st))
        return FailAt(errno, at);
    // A read-only file waits for the user's consent, as the read-only bit means elsewhere.
    if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)))
        return FailWith(ERROR_ACCESS_DENIED);
    // Flag 0 makes unlinkat refuse a folder, so a folder swapped in after the lstat is not
    // removed.
    return ::unlinkat(at.Fd(), at.name.constData(), 0) == 0 || FailAt(errno, at);
}

bool DeleteListedFile(const QString &path, quint32 listedAttributes, PathAnchor *anchor)
{
    // Without listed attributes every check is done afresh by DeleteFile.
    if (listedAttributes == INVALID_FILE_ATTRIBUTES)
        return DeleteFile(path, anchor);
    // A link is unlinked even when listed as a folder (0x400 with 0x10) or read-only, since
    // unlinking removes the link and never its target.
    const bool link = listedAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
    if (!link && (listedAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return FailWith(ERROR_ACCESS_DENIED);
    AtPath at;
    if (!ResolveAt(anchor, EncodeName(path), at))
        return false;
    // unlink refuses a folder (EISDIR), so an entry that became one since is not lost.
    if (::unlinkat(at.Fd(), at.name.constData(), 0) == 0)
        return true;
    return errno == EISDIR ? FailWith(ERROR_ACCESS_DENIED) : FailAt(errno, at);
}

bool MoveFile(const QString &oldPath, const QString &newPath, PathAnchor *oldAnchor, PathAnchor *newAnchor)
{
    const QByteArray from = EncodeName(oldPath);
    AtPath src, dst;
    if (!ResolveAt(oldAnchor, from, src) || !ResolveAt(newAnchor, EncodeName(newPath), dst))
        return false;
    const int srcFd = src.Fd();
    const int dstFd = dst.Fd();
    int err = 0;
    // RENAME_NOREPLACE makes the existence check and the rename a single step in the kernel.
    if (::renameat2(srcFd, src.name.constData(), dstFd, dst.name.constData(), RENAME_NOREPLACE) != 0) {
        err = errno;
        if (err == EINVAL || err == ENOSYS) {
            // The file system does not know RENAME_NOREPLACE: check, then rename.
            struct stat st;
            if (LstatAt(dst, st))
                return FailWith(ERROR_ALREADY_EXISTS);
            err = ::renameat(srcFd, src.name.constData(), dstFd, dst.name.constData()) == 0 ? 0 : errno;
        }
    }
    if (err == 0) {
        if (oldAnchor)
            oldAnchor->Forget(from);
        return true;
    }
    // ENOENT can mean a missing source or a missing target folder; a second lstat of the source
    // tells which one to report.
    if (err == ENOENT) {
        struct stat st;
        if (!LstatAt(src, st))
            return FailAt(ENOENT, src);
        return FailWith(ERROR_PATH_NOT_FOUND); // the target's folder is missing
    }
    // Any other failure, a cross-device rename among them, is reported against the target path.
    return FailAt(err, dst);
}

namespace {
bool ReadLinkAt(const AtPath &at, QByteArray &text)
{
    // readlinkat writes no terminating zero; the buffer is cut to the returned length, so text
    // holds exactly the link's bytes.
    text.resize(PATH_MAX);
    const ssize_t length = ::readlinkat(at.Fd(), at.name.constData(), text.data(), size_t(text.size()));
    if (length < 0)
        return FailAt(errno, at);
    text.truncate(length);
    return true;
}
} // namespace

bool ReadSymlink(const QString &path, QByteArray &text, PathAnchor *anchor)
{
    AtPath at;
    return ResolveAt(anchor, EncodeName(path), at) && ReadLinkAt(at, text);
}

// Reads the source link's text, refuses a folder or read-only target, then either creates the link
// under its final name or builds a temporary link in the target's folder, stamps times and owner
// on it and renames it over the old entry.
bool CopySymlink(const QString &source, const QString &target, quint64 ftLastAccess, quint64 ftLastWrite,
                 PathAnchor *sourceAnchor, PathAnchor *targetAnchor)
{
    AtPath from, to;
    if (!ResolveAt(sourceAnchor, EncodeName(source), from) || !ResolveAt(targetAnchor, EncodeName(target), to))
        return false;
    QByteArray text;
    if (!ReadLinkAt(from, text))
        return false;

    struct stat st;
    const bool exists = LstatAt(to, st);
    if (exists && (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))))
        return FailWith(ERROR_ACCESS_DENIED);
    // An existing entry is replaced only by a complete link.
    const QByteArray made = exists ? MakeTempLink(text, to.Fd(), to.name) : to.name;
    // For a new target the link is made directly under its final name, so made is the name every
    // later step acts on.
    if (made.isEmpty() || (!exists && ::symlinkat(text.constData(), to.Fd(), to.name.constData()) != 0))
        return FailAt(errno, to);
    // The times and owner are set on the link before any rename, and failures of both are ignored:
    // the link itself is already complete.
    SetTimesAt(to.Fd(), made.constData(), ftLastAccess, ftLastWrite);
    struct stat linkSt;
    if (IsRunningAsRoot() && LstatAt(from, linkSt))
        ::fchownat(to.Fd(), made.constData(), linkSt.st_uid, linkSt.st_gid, AT_SYMLINK_NOFOLLOW);
    // The rename stays within one folder, so the old entry is swapped for the finished link in one
    // step; on failure the temporary link is removed again.
    if (exists && ::renameat(to.Fd(), made.constData(), to.Fd(), to.name.constData()) != 0) {
        const int err = errno;
        ::unlinkat(to.Fd(), made.constData(), 0);
        return FailAt(err, to);
    }
    return true;
}

namespace {
// The folders' extended attributes (default ACLs above all), through descriptors of their own.
int CopyFolderAttributes(const AtPath &from, const AtPath &to)
{
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    // O_NOFOLLOW with O_DIRECTORY makes the open fail when either entry is a link or no folder.
    const int fromFd = ::openat(from.Fd(), from.name.constData(), flags);
    if (fromFd < 0)
        return errno == EACCES ? 0 : errno; // an unreadable folder shows none
    const int toFd = ::openat(to.Fd(), to.name.constData(), flags);
    // The source descriptor is closed on every path below; the target's only when it was opened.
    const int err = toFd < 0 ? errno : CopyExtendedAttributes(fromFd, toFd);
    ::close(fromFd);
    if (toFd >= 0)
        ::close(toFd);
    return err;
}
} // namespace

bool CopyFolderState(const QString &source, const QString &target, PathAnchor *sourceAnchor,
                     PathAnchor *targetAnchor)
{
    AtPath from, to;
    if (!ResolveAt(sourceAnchor, EncodeName(source), from) || !ResolveAt(targetAnchor, EncodeName(target), to))
        return false;
    struct stat s, t;
    if (!LstatAt(from, s))
        return FailAt(errno, from);
    if (!LstatAt(to, t))
        return FailAt(errno, to);
    if (!S_ISDIR(s.st_mode) || !S_ISDIR(t.st_mode))
        return FailWith(ERROR_ACCESS_DENIED);
    // The owner first: changing it drops set-id bits, which the mode then restores.
    if (IsRunningAsRoot() && (s.st_uid != t.st_uid || s.st_gid != t.st_gid)
        && ::fchownat(to.Fd(), to.name.constData(), s.st_uid, s.st_gid, AT_SYMLINK_NOFOLLOW) != 0)
        return FailAt(errno, to);
    // A file system without them still gets mode and times.
    const int attributesError = CopyFolderAttributes(from, to);
    // The mode is set after the owner and after the attribute copy, so set-id bits dropped by
    // fchownat come back here.
    if ((s.st_mode & 07777) != (t.st_mode & 07777)) {
        if (const int err = ChangeMode(to, s.st_mode & 07777))
            return FailAt(err, to);
    }
    // Only the write times are compared, but both times are copied when they differ, taken from
    // the source's lstat.
    if (s.st_mtim.tv_sec != t.st_mtim.tv_sec || s.st_mtim.tv_nsec != t.st_mtim.tv_nsec) {
        const timespec times[2] = {s.st_atim, s.st_mtim};
        if (::utimensat(to.Fd(), to.name.constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
            return FailAt(errno, to);
    }
    // An attribute failure is reported last, after mode and times have still been applied.
    return attributesError == 0 || FailAt(attributesError, to);
}

bool GetDiskFreeSpace(const QString &path, quint64 &clusterSize, quint64 &totalClusters, quint64 &freeClusters)
{
    const QByteArray p = EncodeName(path);
    struct statvfs vfs;
    // An empty path asks about the working folder.
    if (::statvfs(p.isEmpty() ? "." : p.constData(), &vfs) != 0)
        return Fail(errno, p);
    clusterSize = vfs.f_frsize;
    totalClusters = vfs.f_blocks;
    // f_bavail counts the blocks available to an unprivileged process, which can be fewer than the
    // free blocks.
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
    // AT_NO_AUTOMOUNT keeps this check from mounting an automount point.
    if (::statx(AT_FDCWD, p.constData(), AT_NO_AUTOMOUNT, STATX_BASIC_STATS, &stx) != 0 || !S_ISDIR(stx.stx_mode))
        return false;
    if (stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return stx.stx_attributes & STATX_ATTR_MOUNT_ROOT;
    // Older kernels: a mount root sits on another device than its parent.
    struct stat self, parent;
    // A folder whose ".." is itself (same inode) also counts, as happens at the root of the
    // process's file tree.
    return ::stat(p.constData(), &self) == 0 && ::stat((p + "/..").constData(), &parent) == 0
        && (self.st_dev != parent.st_dev || self.st_ino == parent.st_ino);
}

bool IsSameFileSystem(const QString &a, const QString &b)
{
    struct stat sa, sb;
    // Example: a missing "/mnt/disk/new/sub" is compared by the st_dev of "/mnt/disk" when that
    // exists.
    return StatNearestExisting(EncodeName(a), sa) && StatNearestExisting(EncodeName(b), sb) && sa.st_dev == sb.st_dev;
}

namespace {

// The mount id of path or its nearest existing ancestor (0 when the kernel does not tell), and
// its device.
bool MountOfNearest(QByteArray path, quint64 &mount, quint64 &device)
{
    struct stat st;
    if (!StatNearestExisting(path, st))
        return false;
    device = quint64(st.st_dev);
    mount = 0;
    // StatNearestExisting has already shown an existing ancestor; this loop walks up again only to
    // find one for which statx succeeds.
    path = WithoutTrailingSlashes(path);
    for (;;) {
        struct statx stx;
        if (::statx(AT_FDCWD, path.isEmpty() ? "." : path.constData(), AT_NO_AUTOMOUNT, STATX_MNT_ID, &stx) == 0) {
            // A kernel that leaves STATX_MNT_ID out of stx_mask gives mount 0, which IsSameMount
            // treats as unknown.
            if (stx.stx_mask & STATX_MNT_ID)
                mount = stx.stx_mnt_id;
            return true;
        }
        // When statx fails all the way up to the root, the device alone is returned, with mount
        // still 0.
        if (path.isEmpty() || path == "/")
            return true;
        const qsizetype slash = path.lastIndexOf('/');
        path = slash < 0 ? QByteArray() : slash == 0 ? QByteArray("/") : path.left(slash);
    }
}

} // namespace

bool IsSameMount(const QString &a, const QString &b)
{
    quint64 mountA = 0, mountB = 0, deviceA = 0, deviceB = 0;
    if (!MountOfNearest(EncodeName(a), mountA, deviceA) || !MountOfNearest(EncodeName(b), mountB, deviceB))
        return false;
    // A mount id of 0 on either side falls back to comparing devices only.
    return deviceA == deviceB && (mountA == 0 || mountB == 0 || mountA == mountB);
}

bool IsSameFile(const QString &a, const QString &b, PathAnchor *anchorA, PathAnchor *anchorB)
{
    AtPath atA, atB;
    struct stat sa, sb;
    // Both entries are lstat'ed, so two links are equal only when they are one link inode, not
    // when they point at the same file.
    return ResolveAt(anchorA, EncodeName(a), atA) && ResolveAt(anchorB, EncodeName(b), atB) && LstatAt(atA, sa)
        && LstatAt(atB, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool IsRunningAsRoot()
{
    // The effective user id is read once, at the first call; a later change of it is not seen.
    static const bool root = ::geteuid() == 0;
    return root;
}

} // namespace Platform
