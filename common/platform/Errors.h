// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Failures are reported as Windows error numbers so that logic and report lines read the same
// on every platform. The last error is kept per thread.
constexpr quint32 ERROR_SUCCESS = 0;
constexpr quint32 ERROR_FILE_NOT_FOUND = 2;
constexpr quint32 ERROR_PATH_NOT_FOUND = 3;
constexpr quint32 ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr quint32 ERROR_ACCESS_DENIED = 5;
constexpr quint32 ERROR_INVALID_HANDLE = 6;
constexpr quint32 ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr quint32 ERROR_NOT_SAME_DEVICE = 17;
constexpr quint32 ERROR_NO_MORE_FILES = 18;
constexpr quint32 ERROR_WRITE_PROTECT = 19;
constexpr quint32 ERROR_SHARING_VIOLATION = 32;
constexpr quint32 ERROR_NOT_SUPPORTED = 50;
constexpr quint32 ERROR_FILE_EXISTS = 80;
constexpr quint32 ERROR_INVALID_PARAMETER = 87;
constexpr quint32 ERROR_DISK_FULL = 112;
constexpr quint32 ERROR_DIR_NOT_EMPTY = 145;
constexpr quint32 ERROR_ALREADY_EXISTS = 183;
constexpr quint32 ERROR_FILENAME_EXCED_RANGE = 206;
constexpr quint32 ERROR_IO_DEVICE = 1117;
constexpr quint32 ERROR_CANT_RESOLVE_FILENAME = 1921;
// An errno without a Windows counterpart travels as this bit plus the errno.
constexpr quint32 ERROR_ERRNO_BASE = 0x20000000;

namespace Platform {

quint32 GetLastError();
void SetLastError(quint32 code);

// Maps an errno to an error number. ENOENT gives ERROR_FILE_NOT_FOUND here; callers that know
// the path use SetLastErrno so a missing containing folder gives ERROR_PATH_NOT_FOUND.
quint32 MapErrno(int err);
// Maps errno for an operation on path (ENOENT -> 3 when path's folder is missing, else 2),
// stores it as the last error and returns it. An empty path maps like MapErrno.
quint32 SetLastErrno(int err, const QByteArray &path = {});

// Shorthands for failure paths: store the error, return false.
inline bool Fail(int err, const QByteArray &path = {})
{
    SetLastErrno(err, path);
    return false;
}

inline bool FailWith(quint32 code)
{
    SetLastError(code);
    return false;
}

// A short English text for a mapped number, strerror for an errno number; never empty.
QString ErrorText(quint32 code);

} // namespace Platform
