// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/archive/SlExtractJob.h"

#include <QMutex>
#include <thread>

// receiver is cleared when the owner goes; posting happens under the lock.
struct CSlExtractJob::Shared {
    QMutex mutex;
    CSlExtractJob *pReceiver = nullptr; // under mutex
    std::atomic_int nCancel{0};
    std::atomic_int nRunning{0};
};

CSlExtractJob::CSlExtractJob(QObject *parent)
    : QObject(parent)
    , m_pShared(std::make_shared<Shared>())
{
    m_pShared->pReceiver = this;
}

CSlExtractJob::~CSlExtractJob()
{
    QMutexLocker lock(&m_pShared->mutex);
    m_pShared->pReceiver = nullptr;
    m_pShared->nCancel.store(1);
}

void CSlExtractJob::Start(const ExtractRequest &request, int tag)
{
    m_pShared->nRunning.fetch_add(1);
    std::thread([shared = m_pShared, request, tag] {
        const ExtractResult result = ExtractArchive(request, &shared->nCancel);
        shared->nRunning.fetch_sub(1);
        QMutexLocker lock(&shared->mutex);
        if (CSlExtractJob *receiver = shared->pReceiver)
            QMetaObject::invokeMethod(receiver, [receiver, request, result, tag] {
                Q_EMIT receiver->Finished(request, result, tag);
            }, Qt::QueuedConnection);
    }).detach();
}

int CSlExtractJob::Running() const
{
    return m_pShared->nRunning.load();
}
