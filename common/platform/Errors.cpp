// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/Errors.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace Platform {

namespace {
// Each thread has its own last error, so one thread's failure never overwrites another's; a new
// thread starts at ERROR_SUCCESS.
thread_local quint32 t_lastError = ERROR_SUCCESS;

// The folder that holds path, or empty when path has no folder part.
QByteArray ContainingFolder(const QByteArray &path)
{
    QByteArray trimmed = path;
    // Trailing slashes are dropped before the last one is searched for, but a lone "/" is kept:
    // "/a/b/" gives "/a", "/a" gives "/", and "name" gives empty.
    while (trimmed.size() > 1 && trimmed.endsWith('/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf('/');
    if (slash < 0)
        return {};
    return slash == 0 ? QByteArray("/") : trimmed.left(slash);
}

bool IsExistingFolder(const QByteArray &path)
{
    if (path.isEmpty())
        return true; // relative to the current folder, which exists
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts as an existing folder here.
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

quint32 GetLastError()
{
    return t_lastError;
}

void SetLastError(quint32 code)
{
    t_lastError = code;
}

quint32 MapErrno(int err)
{
    switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EIO: return ERROR_IO_DEVICE;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    case EMFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    // An unmapped errno n becomes 0x20000000 | n, which ErrorText splits back to n for strerror.
    default: return ERROR_ERRNO_BASE | quint32(err);
    }
}

quint32 SetLastErrno(int err, const QByteArray &path)
{
    quint32 code = MapErrno(err);
    // For example, opening "/gone/file" fails with ENOENT; ContainingFolder gives "/gone", which
    // does not stat as a folder, so the code becomes 3 instead of 2. A bare "file" has an empty
    // folder, counted as existing, and stays 2.
    if (err == ENOENT && !path.isEmpty() && !IsExistingFolder(ContainingFolder(path)))
        code = ERROR_PATH_NOT_FOUND;
    t_lastError = code;
    return code;
}

QString ErrorText(quint32 code)
{
    const char *text = nullptr;
    switch (code) {
    case ERROR_SUCCESS: text = "The operation completed successfully."; break;
    case ERROR_FILE_NOT_FOUND: text = "The file cannot be found."; break;
    case ERROR_PATH_NOT_FOUND: text = "The folder cannot be found."; break;
    case ERROR_TOO_MANY_OPEN_FILES: text = "Too many files are open."; break;
    case ERROR_ACCESS_DENIED: text = "Access is denied."; break;
    case ERROR_INVALID_HANDLE: text = "The handle is invalid."; break;
    case ERROR_NOT_ENOUGH_MEMORY: text = "There is not enough memory."; break;
    case ERROR_NOT_SAME_DEVICE: text = "The file cannot be moved to a different file system."; break;
    case ERROR_NO_MORE_FILES: text = "There are no more files."; break;
    case ERROR_WRITE_PROTECT: text = "The file system is read-only."; break;
    case ERROR_SHARING_VIOLATION: text = "The file is in use."; break;
    case ERROR_NOT_SUPPORTED: text = "The operation is not supported for this kind of file."; break;
    case ERROR_FILE_EXISTS: text = "The file exists."; break;
    case ERROR_INVALID_PARAMETER: text = "The parameter is incorrect."; break;
    case ERROR_DISK_FULL: text = "There is not enough space on the disk."; break;
    case ERROR_DIR_NOT_EMPTY: text = "The folder is not empty."; break;
    case ERROR_ALREADY_EXISTS: text = "A file or folder with that name already exists."; break;
    case ERROR_FILENAME_EXCED_RANGE: text = "The file name or path is too long."; break;
    case ERROR_IO_DEVICE: text = "An input/output error occurred on the device."; break;
    case ERROR_CANT_RESOLVE_FILENAME: text = "Too many levels of symbolic links."; break;
    default: break;
    }
    if (text)
        return QString::fromLatin1(text);
    // Only numbers carrying the errno bit reach strerror; clearing that bit gives back the errno
    // that MapErrno stored.
    if (code & ERROR_ERRNO_BASE) {
        const int err = int(code & ~ERROR_ERRNO_BASE);
        const QString message = QString::fromLocal8Bit(::strerror(err));
        // An empty strerror text falls through to the numeric text; otherwise a period is added so
        // it reads like the texts above.
        if (!message.isEmpty())
            return message + u'.';
    }
    // A mapped number without a text, such as one set through SetLastError, is shown in decimal.
    return QStringLiteral("Unknown error %1.").arg(code);
}

} // namespace Platform
