// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <ctime>

namespace Platform {

// File times are counts of 100-ns units since 1601-01-01 UTC.
constexpr quint64 FILETIME_UNIX_EPOCH_SECONDS = 11644473600ULL;

constexpr quint64 FileTimeFromUnix(qint64 seconds, qint64 nanoseconds)
{
    return quint64(seconds + qint64(FILETIME_UNIX_EPOCH_SECONDS)) * 10000000ULL
        + quint64(nanoseconds / 100);
}

inline timespec TimespecFromFileTime(quint64 ft)
{
    timespec ts;
    ts.tv_sec = time_t(qint64(ft / 10000000ULL) - qint64(FILETIME_UNIX_EPOCH_SECONDS));
    ts.tv_nsec = long(ft % 10000000ULL) * 100;
    return ts;
}

} // namespace Platform
