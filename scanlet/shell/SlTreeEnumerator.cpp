// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/SlTreeEnumerator.h"

#include "common/FindData.h"
#include "common/platform/Errors.h"

#include <QMutex>
#include <algorithm>
#include <deque>

using namespace Qt::StringLiterals;

// The requests not yet taken, in order, and whether a thread is draining them.
struct CSlTreeEnumerator::Queue {
    // One mutex guards both fields, since Request and the worker thread each read and change them.
    QMutex mutex;
    std::deque<std::pair<quint64, QString>> requests; // under mutex
    bool bRunning = false;                            // under mutex
};

namespace {

// Runs on the worker thread. It lists the folder's subfolders, sorts them naturally by name and
// builds the tree nodes there, so the result already holds what the model takes over. On failure,
// nError is read right after the listing.
std::shared_ptr<CSlTreeEnumerator::Result> ReadSubfolders(quint64 id, const QString &path,
                                                          const std::atomic_bool &stop)
{
    auto result = std::make_shared<CSlTreeEnumerator::Result>();
    result->nId = id;
    result->strPath = path;
    result->bOk = Platform::ListSubfolders(path, result->aRecords, &stop);
    result->nError = result->bOk ? 0 : Platform::GetLastError();
    std::sort(result->aRecords.begin(), result->aRecords.end(),
              [](const Platform::SubfolderRecord &a, const Platform::SubfolderRecord &b) {
                  return CompareNamesNatural(a.strName, b.strName) < 0;
              });
    result->aNodes = MakeFolderNodes(path, result->aRecords);
    return result;
}

} // namespace

CSlTreeEnumerator::CSlTreeEnumerator(QObject *receiver, Callback callback)
    : m_fnCallback(std::move(callback)), m_mailbox(receiver), m_pQueue(std::make_shared<Queue>())
{
}

CSlTreeEnumerator::~CSlTreeEnumerator() = default; // the mailbox stops the thread's ticket

void CSlTreeEnumerator::Request(quint64 id, const QString &path)
{
    // Counted on the caller's thread before queuing; Deliver undoes it on the receiver's thread.
    ++m_nPending;
    QMutexLocker lock(&m_pQueue->mutex);
    m_pQueue->requests.emplace_back(id, path);
    // The running thread checks the queue under this same mutex before it leaves, so it will take
    // this request.
    if (m_pQueue->bRunning)
        return;
    m_pQueue->bRunning = true;
    // One thread at a time drains the queue, so results come back in the order asked.
    StartWorkerThread(u"tree enumeration"_s, [this, queue = m_pQueue, ticket = m_mailbox.Ticket()] {
        for (;;) {
            std::pair<quint64, QString> request;
            {
                QMutexLocker lock(&queue->mutex);
                // bRunning is cleared under the lock in the same step that finds the queue empty.
                // A Request that comes just after therefore starts a new thread instead of being
                // left behind.
                if (queue->requests.empty() || ticket->IsStopped()) {
                    queue->bRunning = false;
                    return;
                }
                request = std::move(queue->requests.front());
                queue->requests.pop_front();
            }
            // Read outside the lock, so Request never waits on a slow listing.
            auto result = ReadSubfolders(request.first, request.second, ticket->StopFlag());
            // Deliver, and so m_nPending, runs only on the receiver's thread, through the mailbox.
            ticket->Post([this, result] { Deliver(result); });
        }
    });
}

void CSlTreeEnumerator::Deliver(const std::shared_ptr<Result> &result)
{
    --m_nPending;
    m_fnCallback(result);
}
