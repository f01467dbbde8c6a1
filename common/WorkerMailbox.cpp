// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/WorkerMailbox.h"

#include <pthread.h>
#include <thread>

void StartWorkerThread(const QString &name, std::function<void()> work)
{
    // A QThread object would have to be deleted by someone once it has finished, which nobody
    // does after the event loop has ended; a detached thread frees itself.
    std::thread([name = name.left(15).toUtf8(), work = std::move(work)] {
        ::pthread_setname_np(::pthread_self(), name.constData());
        work();
    }).detach();
}
