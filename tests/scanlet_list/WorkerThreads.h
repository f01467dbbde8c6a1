// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <sys/syscall.h>

// Threads of this process that carry name (the name StartWorkerThread gives, as top shows it)
// and, with a system call number, are inside that call now: a test sees a worker end, or hang
// in a share that stopped answering, without waiting on it.
inline int ThreadsNamed(const QByteArray &name, long inCall = -1)
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        if (inCall >= 0) {
            QFile syscall(tasks.filePath(task) + QStringLiteral("/syscall"));
            if (!syscall.open(QIODevice::ReadOnly) || syscall.readAll().split(' ').value(0).toLong() != inCall)
                continue;
        }
        ++count;
    }
    return count;
}

// Threads named name that are listing a folder now.
inline int ThreadsListing(const QByteArray &name)
{
    return ThreadsNamed(name, SYS_getdents64);
}
