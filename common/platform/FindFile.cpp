// SPDX-License-Identifier: GPL-3.0-or-later
// Folder enumeration in the manner of FindFirstFile/FindNextFile over readdir and statx.
#include "common/platform/FileSystem.h"
#include "common/platform/NameCodec.h"
#include "common/platform/StatRecord.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {
struct Enumeration {
    DIR *dir = nullptr;       // null for a single-path search
    QByteArray pattern;       // empty: every name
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
    const int fd = ::dirfd(e.dir);
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(e.dir);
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

DIR *OpenFolderAt(const QByteArray &folder, PathAnchor *anchor)
{
    AtPath at;
    if (!ResolveFolderAt(anchor, folder, at))
        return nullptr;
    const int fd = ::openat(at.Fd(), at.name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        const int err = errno;
        if (fd >= 0)
            ::close(fd);
        // The folder itself is what is missing here, whatever its parent.
        SetLastError(err == ENOENT ? ERROR_PATH_NOT_FOUND : MapErrno(err));
    }
    return dir;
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
    DIR *dir = OpenFolderAt(folder, anchor);
    if (!dir)
        return INVALID_FIND_HANDLE;
    auto *e = new Enumeration{dir, (last == "*" || last == "*.*") ? QByteArray() : last};
    if (!ReadMatching(*e, record)) {
        if (GetLastError() == ERROR_NO_MORE_FILES)
            SetLastError(ERROR_FILE_NOT_FOUND);
        ::closedir(dir);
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
    auto *e = reinterpret_cast<Enumeration *>(handle);
    if (e->dir)
        ::closedir(e->dir);
    delete e;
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
