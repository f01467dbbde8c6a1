// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/FolderUsage.h"

#include "common/platform/Errors.h"
#include "common/platform/NameCodec.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// True only for "." and "..", the entries every folder lists for itself and its parent. Skipping
// them keeps the walk from entering itself or climbing. "..x" is not a dot entry, because name[2]
// is 'x'.
bool IsDot(const char *name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

} // namespace

bool CLinkSet::Insert(quint64 device, quint64 inode)
{
    QMutexLocker lock(&m_mutex);
    // insert().second is true only when the key was absent, so the first caller with a given
    // (device, inode) wins. The mutex lets readers on several threads share one set.
    return m_seen.insert(Key{device, inode}).second;
}

bool ReadFolderUsage(const QString &path, quint64 &device, CLinkSet &links, const std::atomic<bool> &stop,
                     FolderUsage &out)
{
    const QByteArray encoded = EncodeName(path);
    // O_NOFOLLOW: a subfolder swapped for a link after its parent was read is not entered.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Fail(errno, encoded);
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        const int err = errno;
        ::close(fd);
        return Fail(err, encoded);
    }
    // device 0 marks the root of a walk. Its st_dev becomes the device for this and every later
    // call that passes the same variable.
    if (device == 0) {
        struct stat self;
        if (::fstat(fd, &self) == 0) {
            device = self.st_dev;
            links.Insert(self.st_dev, self.st_ino); // the root, should it show up again below
        }
    }
    bool stopped = false;
    // The stop flag is tested before each entry with relaxed order, since it is a plain flag.
    // Whatever was summed before it was seen stays in out.
    while (const dirent *entry = ::readdir(dir)) {
        if (stop.load(std::memory_order_relaxed)) {
            stopped = true;
            break;
        }
        if (IsDot(entry->d_name))
            continue;
        struct stat st;
        // The name is looked up relative to the open folder, not through path again.
        // AT_SYMLINK_NOFOLLOW makes a link count by its own size, not by its target's.
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone meanwhile
        // Folders add no bytes. They are only listed, and only when their inode is new to links,
        // so a folder reached twice is listed by one reader.
        if (S_ISDIR(st.st_mode)) {
            // Another file system mounted here is another drive.
            if (quint64(st.st_dev) == device && links.Insert(st.st_dev, st.st_ino))
                out.aFolders.push_back(DecodeName(entry->d_name, qsizetype(std::strlen(entry->d_name))));
            continue;
        }
        // A file with a single name cannot appear elsewhere, so it skips the shared set. A file
        // with st_nlink > 1 is summed only by the first folder whose Insert succeeds.
        if (st.st_nlink > 1 && !links.Insert(st.st_dev, st.st_ino))
            continue;
        out.nDataBytes = SaturatingAdd(out.nDataBytes, quint64(st.st_size));
        // st_blocks counts 512-byte units on Linux, so the product is the allocated size. A sparse
        // file can show far fewer allocated bytes than data bytes.
        out.nAllocBytes = SaturatingAdd(out.nAllocBytes, quint64(st.st_blocks) * 512);
    }
    ::closedir(dir);
    // closedir has already released fd, which fdopendir took over, so both return paths leave no
    // descriptor open.
    if (stopped)
        return Fail(ECANCELED, encoded);
    return true;
}

} // namespace Platform
