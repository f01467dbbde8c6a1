// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/StatRecord.h"

#include "common/platform/FileTime.h"

#include <cerrno>
#include <cstring>

namespace Platform {

namespace {
quint64 FileTimeOf(const struct statx_timestamp &ts)
{
    // Seconds and nanoseconds both go to FileTimeFromUnix, so sub-second precision is kept.
    return FileTimeFromUnix(ts.tv_sec, ts.tv_nsec);
}

bool IsDots(const char *name)
{
    // True only for "." and ".."; a name such as ".x" or "..x" is false.
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}
} // namespace

// A link to a folder gets both the reparse point and the folder bit. Fifos, sockets and devices,
// being neither folder, link nor regular file, get the device bit.
quint32 AttributesFor(unsigned mode, const char *name, bool linkToFolder)
{
    quint32 attributes = 0;
    if (S_ISDIR(mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    else if (S_ISLNK(mode))
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT | (linkToFolder ? FILE_ATTRIBUTE_DIRECTORY : 0);
    else if (!S_ISREG(mode))
        attributes |= FILE_ATTRIBUTE_DEVICE;
    // A link's own permission bits are not consulted; anything else lacking the owner write bit is
    // read-only.
    if (!S_ISLNK(mode) && !(mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    // For example ".config" is hidden, while "." and ".." are not.
    if (name[0] == '.' && !IsDots(name))
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes;
}

int StatInto(int dirFd, const char *name, FindRecord &record)
{
    struct statx stx;
    // AT_SYMLINK_NOFOLLOW describes a link itself, and AT_NO_AUTOMOUNT keeps an automount point
    // from being mounted. On failure the record is left untouched.
    if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0)
        return errno;
    bool linkToFolder = false;
    if (S_ISLNK(stx.stx_mode)) {
        struct stat target;
        // This second stat follows the link; a dangling link or a failed stat leaves linkToFolder
        // false.
        linkToFolder = ::fstatat(dirFd, name, &target, 0) == 0 && S_ISDIR(target.st_mode);
    }
    record.dwFileAttributes = AttributesFor(stx.stx_mode, name, linkToFolder);
    record.nMode = stx.stx_mode & (S_IFMT | 07777);
    // Folders and special files report size 0; a link reports the length of its target text.
    record.nFileSize = S_ISDIR(stx.stx_mode) || !(S_ISREG(stx.stx_mode) || S_ISLNK(stx.stx_mode)) ? 0 : stx.stx_size;
    record.ftLastWriteTime = FileTimeOf(stx.stx_mtime);
    record.ftLastAccessTime = FileTimeOf(stx.stx_atime);
    // Birth time is used only when stx_mask says the file system supplied it; otherwise it falls
    // back to the write time.
    record.ftCreationTime = (stx.stx_mask & STATX_BTIME) ? FileTimeOf(stx.stx_btime) : record.ftLastWriteTime;
    return 0;
}

} // namespace Platform
