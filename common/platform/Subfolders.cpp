// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/Subfolders.h"

#include "common/platform/Errors.h"
#include "common/platform/NameCodec.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace Platform {

namespace {

// File systems whose folder link count is 2 + the number of subfolders.
bool CountsSubfolders(int fd)
{
    struct statfs info;
    if (::fstatfs(fd, &info) != 0)
        return false;
    // Compared as unsigned, since f_type's type is not the same on every platform.
    const auto type = static_cast<unsigned long>(info.f_type);
    return type == EXT4_SUPER_MAGIC || type == TMPFS_MAGIC || type == XFS_SUPER_MAGIC;
}

bool IsDot(const char *name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

} // namespace

bool ListSubfolders(const QString &path, std::vector<SubfolderRecord> &out, const std::atomic<bool> *stop)
{
    const QByteArray encoded = EncodeName(path);
    // O_DIRECTORY makes a path that is not a folder fail here, and Fail reports the errno with the
    // encoded path.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Fail(errno, encoded);
    // Once fdopendir succeeds the DIR owns fd and closedir closes it, so fd is closed by hand only
    // on failure. errno is saved first because close may change it.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        const int err = errno;
        ::close(fd);
        return Fail(err, encoded);
    }
    struct stat parent;
    // The parent's device is kept to recognise mount points. Link counts are relied on only if
    // fstat also succeeded.
    const bool counts = CountsSubfolders(fd) && ::fstat(fd, &parent) == 0;
    while (const dirent *entry = ::readdir(dir)) {
        // Checked once per entry; the entries found so far stay in out, and the call still returns
        // true.
        if (stop && stop->load(std::memory_order_relaxed))
            break;
        if (IsDot(entry->d_name))
            continue;
        // d_type skips plain files without a stat. DT_UNKNOWN, from file systems that do not fill
        // it in, still goes on to fstatat.
        if (entry->d_type != DT_DIR && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
            continue;
        struct stat status;
        if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone meanwhile
        SubfolderRecord record;
        if (S_ISLNK(status.st_mode)) {
            // This fstatat follows the link, so status now describes the target.
            if (::fstatat(fd, entry->d_name, &status, 0) != 0 || !S_ISDIR(status.st_mode))
                continue; // a link to a file, or dangling
            record.bLink = true;
        } else if (!S_ISDIR(status.st_mode)) {
            continue;
        }
        // A mount point or a link target may lie on a file system that does not count.
        if (counts && !record.bLink && status.st_dev == parent.st_dev)
            record.bMayHaveSubfolders = status.st_nlink != 2;
        record.strName = DecodeName(entry->d_name, qsizetype(std::strlen(entry->d_name)));
        out.push_back(std::move(record));
    }
    ::closedir(dir);
    return true;
}

} // namespace Platform
