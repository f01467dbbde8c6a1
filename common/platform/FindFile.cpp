// SPDX-License-Identifier: GPL-3.0-or-later
// Folder enumeration in the manner of FindFirstFile/FindNextFile over getdents64 and statx.
#include "common/platform/FileSystem.h"
#include "common/platform/NameCodec.h"
#include "common/platform/StatRecord.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace Platform {

namespace {
// An open folder's entries, read straight with getdents64: fdopendir would look at the
// descriptor three more times (fstat, two fcntl) for what O_DIRECTORY | O_CLOEXEC already say.
class FolderReader
{
public:
    explicit FolderReader(int fd) : m_fd(fd) {}
    ~FolderReader() { ::close(m_fd); }
    FolderReader(const FolderReader &) = delete;
    FolderReader &operator=(const FolderReader &) = delete;
    int Fd() const { return m_fd; }
    // The next entry; null at the end (errno 0) or on a failure (errno set).
    const dirent64 *Next();

private:
    int m_fd;
    ssize_t m_size = 0;
    ssize_t m_pos = 0;
    alignas(dirent64) char m_buffer[32768];
};

const dirent64 *FolderReader::Next()
{
    if (m_pos >= m_size) {
        const ssize_t n = ::getdents64(m_fd, m_buffer, sizeof m_buffer);
        if (n <= 0) {
            if (n == 0)
                errno = 0;
            return nullptr;
        }
        m_size = n;
        m_pos = 0;
    }
    const auto *entry = reinterpret_cast<const dirent64 *>(m_buffer + m_pos);
    m_pos += entry->d_reclen;
    return entry;
}

struct Enumeration {
    std::unique_ptr<FolderReader> dir; // null for a single-path search
    QByteArray pattern;                // empty: every name
};

bool HasWildcard(const QByteArray &component)
{
    return component.contains('*') || component.contains('?');
}

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// '*' and '?' with ASCII case folding, as a search pattern matches names.
bool MatchPattern(const char *pattern, const char *name)
{
    const char *starP = nullptr;
    const char *starN = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starP = ++pattern;
            starN = name;
        } else if (*pattern == '?' || FoldAscii(*pattern) == FoldAscii(*name)) {
            ++pattern;
            ++name;
        } else if (starP) {
            pattern = starP;
            name = ++starN;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

bool FillRecord(int dirFd, const char *name, size_t nameLength, FindRecord &record)
{
    const qsizetype units = DecodeNameInto(name, qsizetype(nameLength), record.cFileName, MAX_NAME_UNITS);
    if (units < 0)
        return false;
    record.cFileName[units] = 0;
    record.nNameLength = units;
    return StatInto(dirFd, name, record) == 0;
}

// Reads entries until one matches and can be described. False at the end (error 18) or on a
// read error (mapped errno).
bool ReadMatching(Enumeration &e, FindRecord &record)
{
    const int fd = e.dir->Fd();
    for (;;) {
        const dirent64 *entry = e.dir->Next();
        if (!entry) {
            if (errno != 0)
                SetLastErrno(errno);
            else
                SetLastError(ERROR_NO_MORE_FILES);
            return false;
        }
        if (!e.pattern.isEmpty() && !MatchPattern(e.pattern.constData(), entry->d_name))
            continue;
        // An entry that vanished or cannot be described is skipped, not the end of the listing.
        if (FillRecord(fd, entry->d_name, std::strlen(entry->d_name), record))
            return true;
    }
}

FindHandle FindSingle(const QByteArray &path, FindRecord &record, PathAnchor *anchor)
{
    QByteArray trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith('/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf('/');
    const QByteArray name = slash < 0 ? trimmed : trimmed.mid(slash + 1);
    AtPath at;
    if (!ResolveAt(anchor, trimmed, at))
        return INVALID_FIND_HANDLE;
    if (const int err = StatInto(at.Fd(), at.name.constData(), record)) {
        FailAt(err, at);
        return INVALID_FIND_HANDLE;
    }
    const qsizetype units = DecodeNameInto(name.constData(), name.size(), record.cFileName, MAX_NAME_UNITS);
    record.nNameLength = units < 0 ? 0 : units;
    record.cFileName[record.nNameLength] = 0;
    return reinterpret_cast<FindHandle>(new Enumeration);
}

std::unique_ptr<FolderReader> OpenFolderAt(const QByteArray &folder, PathAnchor *anchor)
{
    AtPath at;
    if (!ResolveFolderAt(anchor, folder, at))
        return nullptr;
    const int fd = ::openat(at.Fd(), at.name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // The folder itself is what is missing here, whatever its parent.
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : MapErrno(errno));
        return nullptr;
    }
    return std::make_unique<FolderReader>(fd);
}
} // namespace

FindHandle FindFirstFile(const QString &spec, FindRecord &record, PathAnchor *anchor)
{
    const QByteArray encoded = EncodeName(spec);
    if (encoded.isEmpty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FIND_HANDLE;
    }
    const qsizetype slash = encoded.lastIndexOf('/');
    const QByteArray last = encoded.mid(slash + 1);
    if (!HasWildcard(last))
        return FindSingle(encoded, record, anchor);

    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : encoded.left(slash);
    std::unique_ptr<FolderReader> dir = OpenFolderAt(folder, anchor);
    if (!dir)
        return INVALID_FIND_HANDLE;
    auto *e = new Enumeration{std::move(dir), (last == "*" || last == "*.*") ? QByteArray() : last};
    if (!ReadMatching(*e, record)) {
        if (GetLastError() == ERROR_NO_MORE_FILES)
            SetLastError(ERROR_FILE_NOT_FOUND);
        delete e;
        return INVALID_FIND_HANDLE;
    }
    return reinterpret_cast<FindHandle>(e);
}

bool FindNextFile(FindHandle handle, FindRecord &record)
{
    if (handle == 0 || handle == INVALID_FIND_HANDLE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    auto *e = reinterpret_cast<Enumeration *>(handle);
    if (!e->dir) {
        SetLastError(ERROR_NO_MORE_FILES);
        return false;
    }
    return ReadMatching(*e, record);
}

void FindClose(FindHandle handle)
{
    if (handle == 0 || handle == INVALID_FIND_HANDLE)
        return;
    delete reinterpret_cast<Enumeration *>(handle);
}

bool GetFileInfo(const QString &path, FindRecord &record, PathAnchor *anchor)
{
    const FindHandle handle = FindSingle(EncodeName(path), record, anchor);
    if (handle == INVALID_FIND_HANDLE)
        return false;
    FindClose(handle);
    return true;
}

} // namespace Platform
