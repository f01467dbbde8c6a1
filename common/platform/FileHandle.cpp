// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/FileHandle.h"

#include "common/platform/Errors.h"
#include "common/platform/ExtendedAttributes.h"
#include "common/platform/FileSystem.h"
#include "common/platform/FileTime.h"
#include "common/platform/NameCodec.h"
#include "common/platform/TempName.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {
// Keeps the thread's last error across clean-up calls.
class LastErrorGuard
{
public:
    LastErrorGuard() : m_saved(GetLastError()) {}
    ~LastErrorGuard() { SetLastError(m_saved); }

private:
    quint32 m_saved;
};

constexpr off_t LARGE_FILE = 1 << 20;

// /proc/self/fd, opened once: reopening a file through it then resolves one name, not four.
// -1 without /proc. The process's threads share one descriptor table, so it serves them all.
int ProcFdFolder()
{
    static const int fd = ::open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd;
}

bool IsNotCopyable(int err)
{
    return err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == EBADF;
}
} // namespace

FileHandle::~FileHandle()
{
    if (m_writing)
        Discard();
    else if (m_fd >= 0)
        ::close(m_fd);
}

// -1 with the last error set.
int FileHandle::OpenNoFollow(const QString &path, PathAnchor *anchor, AtPath &at)
{
    if (m_fd >= 0)
        Close();
    m_unchecked = -1;
    m_readToEnd = -1;
    if (!ResolveAt(anchor, EncodeName(path), at))
        return -1;
    // O_NONBLOCK so that a fifo cannot hang the open; it is refused right after.
    const int fd = ::openat(at.Fd(), at.name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        errno == ENXIO ? FailWith(ERROR_NOT_SUPPORTED) : FailAt(errno, at);
    return fd;
}

bool FileHandle::OpenListed(const QString &path, quint64 listedSize, PathAnchor *anchor)
{
    AtPath at;
    const int fd = OpenNoFollow(path, anchor, at);
    if (fd < 0)
        return false;
    m_st = {};
    m_st.st_size = off_t(listedSize);
    m_unchecked = qint64(listedSize);
    // The listed size ends the file as fstat's would: a short read there needs no read of 0.
    m_readToEnd = 0;
    m_fd = fd;
    m_at = std::move(at);
    return true;
}

// A listed file that gives more than its listed size may no longer be the file listed.
bool FileHandle::CheckTypeBeyond(qint64 got)
{
    if (m_unchecked < 0)
        return true;
    if (got <= m_unchecked) {
        m_unchecked -= got;
        return true;
    }
    m_unchecked = -1;
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        return Fail(errno);
    return S_ISREG(st.st_mode) || FailWith(ERROR_NOT_SUPPORTED);
}

bool FileHandle::OpenRead(const QString &path, PathAnchor *anchor)
{
    if (m_fd >= 0)
        Close();
    m_unchecked = -1;
    m_readToEnd = -1;
    AtPath at;
    if (!ResolveAt(anchor, EncodeName(path), at))
        return false;
    // Looked at before it is opened: opening a device or a fifo can have effects of its own.
    // An O_PATH handle opens nothing; the file is then opened through it, so what is read is
    // the regular file that was looked at even if the name is swapped meanwhile.
    const int pathFd = ::openat(at.Fd(), at.name.constData(), O_PATH | O_CLOEXEC | O_NOFOLLOW);
    if (pathFd < 0)
        return FailAt(errno, at);
    struct stat &st = m_st;
    if (::fstat(pathFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int type = st.st_mode & S_IFMT;
        ::close(pathFd);
        if (type == S_IFLNK)
            return FailAt(ELOOP, at);
        return FailWith(type == S_IFDIR ? ERROR_ACCESS_DENIED : ERROR_NOT_SUPPORTED);
    }
    const dev_t device = st.st_dev;
    const ino_t inode = st.st_ino;
    // O_NONBLOCK as before: a file under a lease refuses at once instead of waiting for it.
    const int procFds = ProcFdFolder();
    int fd = procFds >= 0 ? ::openat(procFds, QByteArray::number(pathFd).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK) : -1;
    // Through /proc the open reaches the very inode looked at; by name it may not.
    const bool byName = procFds < 0 || (fd < 0 && errno == ENOENT);
    if (byName) // no /proc: by name, checked below
        fd = ::openat(at.Fd(), at.name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    const int err = errno;
    ::close(pathFd);
    if (fd < 0)
        return err == ENXIO ? FailWith(ERROR_NOT_SUPPORTED) : FailAt(err, at);
    if (byName && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != device || st.st_ino != inode)) {
        ::close(fd);
        return FailWith(ERROR_NOT_SUPPORTED);
    }
    // Worth a system call only where read-ahead has room to help.
    if (st.st_size >= LARGE_FILE)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    m_fd = fd;
    m_at = std::move(at);
    m_readToEnd = 0;
    return true;
}

bool FileHandle::OpenWrite(const QString &path, bool createNew, PathAnchor *anchor, bool knownNew, bool unnamed)
{
    if (m_fd >= 0)
        Close();
    AtPath at;
    if (!ResolveAt(anchor, EncodeName(path), at))
        return false;
    m_st = {};
    struct stat &st = m_st;
    const bool exists = !knownNew && ::fstatat(at.Fd(), at.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!knownNew && !exists && errno != ENOENT)
        return FailAt(errno, at);
    if (exists && createNew)
        return FailWith(ERROR_FILE_EXISTS);
    // Replacing: a read-only target or a folder is refused before anything is written.
    if (exists && (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))))
        return FailWith(ERROR_ACCESS_DENIED);
    m_tempName.clear();
    int fd = unnamed && !exists ? CreateUnnamedBeside(at.Fd(), at.name) : -1;
    m_unnamed = fd >= 0;
    if (fd < 0)
        fd = CreateTempBeside(at.Fd(), at.name, m_tempName);
    if (fd < 0)
        return FailAt(errno, at);
    if (exists && S_ISREG(st.st_mode))
        ::fchmod(fd, st.st_mode & 07777);
    m_fd = fd;
    m_at = std::move(at);
    m_replacing = exists;
    m_writing = true;
    return true;
}

qint64 FileHandle::Read(void *buffer, qint64 count)
{
    const qint64 got = ReadFully(buffer, count);
    return got > 0 && !CheckTypeBeyond(got) ? -1 : got;
}

qint64 FileHandle::ReadFully(void *buffer, qint64 count)
{
    qint64 total = 0;
    auto *out = static_cast<char *>(buffer);
    while (total < count) {
        const ssize_t n = ::read(m_fd, out + total, size_t(count - total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
            return -1;
        }
        if (n == 0)
            break;
        total += n;
        // A regular file that gave all the bytes its fstat promised has ended when a read comes
        // short: the read that would return 0 is saved (bytes added meanwhile are copied as
        // far as this read got, as with any file written during its copy). Not for a size of
        // 0, which files of /proc give whatever they hold.
        if (m_readToEnd >= 0 && (m_readToEnd += n) >= m_st.st_size && m_st.st_size > 0 && total < count)
            break;
    }
    return total;
}

qint64 FileHandle::Write(const void *buffer, qint64 count)
{
    qint64 total = 0;
    const auto *in = static_cast<const char *>(buffer);
    while (total < count) {
        const ssize_t n = ::write(m_fd, in + total, size_t(count - total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
            return -1;
        }
        total += n;
    }
    return total;
}

qint64 FileHandle::CopyFrom(FileHandle &source, qint64 count)
{
    qint64 total = 0;
    while (total < count && !m_noCopyRange) {
        const ssize_t n = ::copy_file_range(source.m_fd, nullptr, m_fd, nullptr, size_t(count - total), 0);
        if (n > 0) {
            total += n;
            continue;
        }
        if (n == 0)
            return total;
        if (errno == EINTR)
            continue;
        if (total == 0 && IsNotCopyable(errno)) {
            m_noCopyRange = true; // this pair of files needs the plain loop
            break;
        }
        Fail(errno);
        return -1;
    }
    if (total > 0 || !m_noCopyRange)
        return total;
    thread_local std::vector<char> buffer;
    buffer.resize(size_t(qMin<qint64>(count, 1 << 20)));
    while (total < count) {
        const qint64 n = source.Read(buffer.data(), qMin<qint64>(qint64(buffer.size()), count - total));
        if (n <= 0)
            return n < 0 ? -1 : total;
        if (Write(buffer.data(), n) != n)
            return -1;
        total += n;
        if (n < qint64(buffer.size()))
            break;
    }
    return total;
}

bool FileHandle::IsSparse() const
{
    return !m_writing && m_fd >= 0 && m_unchecked < 0 && m_st.st_size > LARGE_FILE / 16
        && qint64(m_st.st_blocks) * 512 < qint64(m_st.st_size);
}

bool FileHandle::Rewind()
{
    if (m_readToEnd > 0)
        m_readToEnd = 0;
    return ::lseek(m_fd, 0, SEEK_SET) == 0 || Fail(errno);
}

qint64 FileHandle::CopySparseFrom(FileHandle &source, qint64 count)
{
    const off_t at = ::lseek(source.m_fd, 0, SEEK_CUR);
    if (at < 0)
        return Fail(errno), -1;
    if (at >= source.m_st.st_size)
        return 0;
    off_t data = ::lseek(source.m_fd, at, SEEK_DATA);
    if (data < 0) {
        if (errno != ENXIO)
            return Fail(errno), -1;
        data = source.m_st.st_size; // only a hole is left
    }
    if (data > at) {
        // A hole: both files move on without writing.
        if (::lseek(m_fd, data, SEEK_SET) < 0 || ::lseek(source.m_fd, data, SEEK_SET) < 0)
            return Fail(errno), -1;
        if (data >= source.m_st.st_size && ::ftruncate(m_fd, data) != 0)
            return Fail(errno), -1;
        return data - at;
    }
    const off_t hole = ::lseek(source.m_fd, data, SEEK_HOLE);
    if (hole < 0 || ::lseek(source.m_fd, data, SEEK_SET) < 0)
        return Fail(errno), -1;
    return CopyFrom(source, qMin<qint64>(count, hole - data));
}

bool FileHandle::CopyExtendedAttributesFrom(const FileHandle &source)
{
    const int err = CopyExtendedAttributes(source.m_fd, m_fd);
    return err == 0 || Fail(err);
}

bool FileHandle::SetTimes(quint64 ftLastAccess, quint64 ftLastWrite)
{
    const timespec times[2] = {TimespecFromFileTime(ftLastAccess), TimespecFromFileTime(ftLastWrite)};
    return ::futimens(m_fd, times) == 0 || Fail(errno);
}

bool FileHandle::SetMode(quint32 mode)
{
    return ::fchmod(m_fd, mode & 07777) == 0 || Fail(errno);
}

bool FileHandle::CopyOwnerFrom(const FileHandle &source)
{
    if (!IsRunningAsRoot())
        return true;
    // The source's identity was taken when it was opened.
    const uid_t uid = source.m_st.st_uid;
    const gid_t gid = source.m_st.st_gid;
    return NewFileOwnedBy(uid, gid) || ::fchown(m_fd, uid, gid) == 0 || Fail(errno);
}

// Whether the file being written, which this process made, already has this owner and group:
// ours, and the group ours or (set-group-id folder) the folder's. The folder is looked at once.
bool FileHandle::NewFileOwnedBy(uid_t uid, gid_t gid)
{
    static const uid_t ownUser = ::geteuid();
    static const gid_t ownGroup = ::getegid();
    if (!m_writing || uid != ownUser || !m_at.folder)
        return false;
    if (m_groupFolder != m_at.folder) {
        struct stat folder;
        if (::fstat(m_at.Fd(), &folder) != 0)
            return false;
        m_groupFolder = m_at.folder;
        m_newFileGroup = (folder.st_mode & S_ISGID) ? folder.st_gid : ownGroup;
    }
    return gid == m_newFileGroup;
}

bool FileHandle::ReplacesFileOf(const FileHandle &source) const
{
    return m_writing && m_replacing && source.m_fd >= 0 && !source.m_writing
        && m_st.st_dev == source.m_st.st_dev && m_st.st_ino == source.m_st.st_ino;
}

namespace {
// A new file takes its place only where nothing appeared meanwhile.
int Commit(int dirFd, const QByteArray &temp, const QByteArray &name, bool replacing)
{
    if (replacing)
        return ::renameat(dirFd, temp.constData(), dirFd, name.constData()) == 0 ? 0 : errno;
    if (::renameat2(dirFd, temp.constData(), dirFd, name.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without RENAME_NOREPLACE: a hard link never replaces either.
    if (::linkat(dirFd, temp.constData(), dirFd, name.constData(), 0) != 0)
        return errno;
    ::unlinkat(dirFd, temp.constData(), 0);
    return 0;
}
} // namespace

// Links an unnamed new file into place, then closes it; a close that fails takes the name away
// again, since only this write can have made it.
int FileHandle::CommitUnnamed()
{
    const int dirFd = m_at.Fd();
    int err = LinkUnnamed(m_fd, dirFd, m_at.name);
    if (::close(m_fd) != 0 && err == 0) {
        err = errno;
        ::unlinkat(dirFd, m_at.name.constData(), 0);
    }
    return err;
}

bool FileHandle::Close()
{
    if (m_fd < 0)
        return true;
    if (!m_writing) {
        ::close(m_fd);
        m_fd = -1;
        m_unchecked = -1;
        m_readToEnd = -1;
        m_at = {};
        return true;
    }
    const int dirFd = m_at.Fd();
    int err = 0;
    if (m_unnamed) {
        err = CommitUnnamed();
    } else {
        err = ::close(m_fd) != 0 ? errno : 0;
        if (err == 0)
            err = Commit(dirFd, m_tempName, m_at.name, m_replacing);
        if (err != 0)
            ::unlinkat(dirFd, m_tempName.constData(), 0);
    }
    m_fd = -1;
    m_writing = false;
    m_unnamed = false;
    const AtPath at = std::move(m_at);
    m_at = {};
    m_tempName.clear();
    // A new file whose name was taken meanwhile: the caller's question about replacing it.
    if (err == EEXIST)
        return FailWith(ERROR_ALREADY_EXISTS);
    return err == 0 || FailAt(err, at);
}

void FileHandle::Discard()
{
    LastErrorGuard keep;
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_writing && !m_unnamed)
        ::unlinkat(m_at.Fd(), m_tempName.constData(), 0);
    m_fd = -1;
    m_writing = false;
    m_unnamed = false;
    m_at = {};
    m_tempName.clear();
}

} // namespace Platform
