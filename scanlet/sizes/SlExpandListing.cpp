// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/sizes/SlExpandListing.h"

#include "common/platform/Errors.h"

#include <QElapsedTimer>
#include <atomic>

using namespace Qt::StringLiterals;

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
    std::shared_ptr<CWorkerTicket> pTicket; // parts go to the owner through it
    std::function<void(std::shared_ptr<SlExpandBatch>)> fnDeliver; // runs on the owner's thread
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
    pTicket->Post([deliver = fnDeliver, batch] { deliver(batch); });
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
    Stop(); // the mailbox drops whatever the walk still sends
}

void CSlExpandListing::Start(quint64 generation, const QString &folder, const CSlFileMask &mask)
{
    Stop();
    auto shared = std::make_shared<Shared>();
    shared->pTicket = m_mailbox.Open(); // the older walk's parts are no longer sent
    shared->fnDeliver = [this](std::shared_ptr<SlExpandBatch> batch) { Q_EMIT Batch(batch); };
    shared->nGeneration = generation;
    shared->strFolder = folder;
    shared->mask = mask;
    m_pShared = shared;
    StartWorkerThread(u"sl-expand"_s, [shared] { shared->Run(); });
}

void CSlExpandListing::Stop()
{
    if (m_pShared)
        m_pShared->nStop.store(1);
}
