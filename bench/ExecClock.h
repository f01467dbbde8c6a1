// SPDX-License-Identifier: GPL-3.0-or-later
// The time since the driver's process was started, for splitting a run into the program's start,
// the work and the end. The script sets BENCH_EXEC_NS (nanoseconds since the epoch, `date +%s%N`)
// just before it starts the driver; without it the split is unknown (-1).
#pragma once

#include <QByteArray>
#include <time.h>

namespace bench {

inline qint64 MsSinceExec()
{
    const QByteArray given = qgetenv("BENCH_EXEC_NS");
    if (given.isEmpty())
        return -1;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    return (nowNs - given.toLongLong()) / 1000000;
}

} // namespace bench
