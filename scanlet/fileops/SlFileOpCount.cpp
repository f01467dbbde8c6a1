// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/fileops/SlFileOpCount.h"

#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/fileops/SlFileOpProgress.h"

#include <QThread>

namespace {

// The counting walk: stops with the operation's cancel or when its owner goes, and never asks.
class CCountingOp : public CSlFileOp
{
public:
    CCountingOp(const std::atomic_int &cancel, const std::atomic_int &stop)
        : CSlFileOp(std::make_shared<FileOpProgress>())
        , m_cancel(cancel)
        , m_stop(stop)
    {
        // A folder it cannot read ends the count (its own flag); the operation asks the user.
        m_bIgnoreErrors = true;
    }

    bool IsCanceled() override
    {
        return m_cancel.load(std::memory_order_relaxed) || m_stop.load(std::memory_order_relaxed)
            || CSlFileOp::IsCanceled();
    }

private:
    const std::atomic_int &m_cancel;
    const std::atomic_int &m_stop;
};

} // namespace

CSlFileOpCount::CSlFileOpCount(const CSlFileOp &op, const FileOpRequest &request, const std::atomic_int &cancel)
{
    // Its own copy of what the walk reads; the listing is shared, and neither side changes it.
    auto items = std::make_shared<FileOpRequest>();
    items->nOperation = request.nOperation;
    items->aDropped = request.aDropped;
    items->pSourceList = request.pSourceList;
    items->strSourceFolder = op.m_strSrcFolder;
    items->strTargetFolder = op.m_strDstFolder;
    items->nClusterSize = op.m_nClusterSize;
    m_pThread = QThread::create([this, items, &cancel] {
        CCountingOp counter(cancel, m_stop);
        counter.m_strSrcFolder = items->strSourceFolder;
        counter.m_strDstFolder = items->strTargetFolder;
        counter.m_nClusterSize = items->nClusterSize;
        const bool counted = counter.CountItems(*items) && !counter.IsCanceled();
        if (counted)
            m_result = {counter.m_nClusterSize ? counter.m_nAllocDone : counter.m_nBytesDone, counter.m_nFilesDone};
        m_state.store(counted ? COUNTED : FAILED, std::memory_order_release);
    });
    m_pThread->start();
}

CSlFileOpCount::~CSlFileOpCount()
{
    m_stop.store(1);
    m_pThread->wait();
    delete m_pThread;
}

bool CSlFileOpCount::Total(quint64 &bytes, quint32 &files) const
{
    if (m_state.load(std::memory_order_acquire) != COUNTED)
        return false;
    bytes = m_result.nBytes;
    files = m_result.nFiles;
    return true;
}
