// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/sizes/SlExpandListing.h"

#include "common/platform/Errors.h"

#include <QElapsedTimer>
#include <QMutex>
#include <atomic>
#include <thread>

namespace {

constexpr qint64 FIRST_PART_MS = 30;
constexpr qint64 PART_INTERVAL_MS = 100;
// The receiver appends every part to the first one on its own thread; room reserved here
// spares it moving the whole array as it grows (untouched room costs no memory).
constexpr qsizetype FIRST_PART_ROOM = 1 << 18;

bool IsListedEntry(const CFindData &entry)
{
    return !entry.IsWalkableDir();
}

} // namespace

// One walk's record, shared by the owner and the walk's thread.
struct CSlExpandListing::Shared {
    QMutex mutex;
    CSlExpandListing *pReceiver = nullptr; // under mutex; cleared when the walk is superseded
    std::atomic_int nStop{0};
    quint64 nGeneration = 0;
    QString strFolder;
    CSlFileMask mask;

    // Walk state (the worker's own).
    CSlFindFiles scratch;
    std::shared_ptr<CSlFindFiles> pBatch;
    quint64 nBatchBytes = 0;
    QElapsedTimer sincePost;
    bool bPosted = false;

    void Run();
    bool Walk(const QString &prefix);
    void Post(const QString &prefix, bool last, bool ok = true, quint32 error = 0);
    void NewBatch();
};

void CSlExpandListing::Shared::NewBatch()
{
    pBatch = std::make_shared<CSlFindFiles>();
    nBatchBytes = 0;
}

void CSlExpandListing::Shared::Post(const QString &prefix, bool last, bool ok, quint32 error)
{
    auto batch = std::make_shared<SlExpandBatch>();
    batch->nGeneration = nGeneration;
    batch->pEntries = std::move(pBatch);
    batch->strPrefix = prefix;
    batch->nFileBytes = nBatchBytes;
    batch->bLast = last;
    batch->bStopped = nStop.load() != 0;
    batch->bOk = ok;
    batch->nError = error;
    NewBatch();
    sincePost.restart();
    bPosted = true;
    QMutexLocker lock(&mutex);
    if (pReceiver)
        QMetaObject::invokeMethod(pReceiver, [receiver = pReceiver, batch] { Q_EMIT receiver->Batch(batch); },
                                  Qt::QueuedConnection);
}

bool CSlExpandListing::Shared::Walk(const QString &prefix)
{
    // The folder itself is listed straight into the first part, which so carries the listed
    // folder as its own; the receiver appends every later part to it.
    CSlFindFiles &listing = prefix.isEmpty() ? *pBatch : scratch;
    listing.Reset();
    listing.m_mask = mask;
    listing.m_strSubPath = prefix;
    if (!listing.ListFolder(strFolder, 0, FF_FILES | FF_DIRS, &nStop)) {
        if (prefix.isEmpty()) {
            const quint32 error = Platform::GetLastError();
            Post(prefix, true, false, error);
            return false;
        }
        return nStop.load() == 0; // an unreadable subfolder is passed over
    }
    std::vector<QString> names;
    for (const CFindData &entry : listing) {
        if (entry.IsWalkableDir())
            names.push_back(entry.GetName());
        else
            nBatchBytes += entry.m_nFileSize;
    }
    if (prefix.isEmpty()) {
        scratch.TakeEntries(*pBatch);
        pBatch->Reserve(FIRST_PART_ROOM);
    }
    pBatch->TakeEntries(scratch, IsListedEntry);
    scratch.Reset();
    if (nStop.load())
        return false;
    if (sincePost.elapsed() >= (bPosted ? PART_INTERVAL_MS : FIRST_PART_MS) && !pBatch->IsEmpty())
        Post(prefix, false);
    for (const QString &name : names) {
        if (!Walk(prefix.isEmpty() ? name : prefix + u'/' + name))
            return false;
    }
    return nStop.load() == 0;
}

void CSlExpandListing::Shared::Run()
{
    scratch.m_mask = mask;
    NewBatch();
    sincePost.start();
    // A failed folder has sent its own last part.
    if (Walk({}) || nStop.load())
        Post({}, true);
}

CSlExpandListing::CSlExpandListing(QObject *parent)
    : QObject(parent)
{
}

CSlExpandListing::~CSlExpandListing()
{
    Stop();
    if (m_pShared) {
        QMutexLocker lock(&m_pShared->mutex);
        m_pShared->pReceiver = nullptr;
    }
}

void CSlExpandListing::Start(quint64 generation, const QString &folder, const CSlFileMask &mask)
{
    if (m_pShared) {
        m_pShared->nStop.store(1);
        QMutexLocker lock(&m_pShared->mutex);
        m_pShared->pReceiver = nullptr;
    }
    auto shared = std::make_shared<Shared>();
    shared->pReceiver = this;
    shared->nGeneration = generation;
    shared->strFolder = folder;
    shared->mask = mask;
    m_pShared = shared;
    std::thread([shared] { shared->Run(); }).detach();
}

void CSlExpandListing::Stop()
{
    if (m_pShared)
        m_pShared->nStop.store(1);
}
