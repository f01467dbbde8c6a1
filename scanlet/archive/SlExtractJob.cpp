// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/archive/SlExtractJob.h"

using namespace Qt::StringLiterals;

// What the running extractions share with the job; they keep it after the job has gone.
struct CSlExtractJob::Shared {
    std::atomic_int nCancel{0};
    std::atomic_int nRunning{0};
};

CSlExtractJob::CSlExtractJob(QObject *parent)
    : QObject(parent)
    , m_pShared(std::make_shared<Shared>())
{
}

CSlExtractJob::~CSlExtractJob()
{
    m_pShared->nCancel.store(1); // the mailbox drops what they still post
}

void CSlExtractJob::Start(const ExtractRequest &request, int tag)
{
    m_pShared->nRunning.fetch_add(1);
    const std::shared_ptr<CWorkerTicket> ticket = m_mailbox.Ticket();
    StartWorkerThread(u"sl-extract"_s, [this, shared = m_pShared, ticket, request, tag] {
        const ExtractResult result = ExtractArchive(request, &shared->nCancel);
        shared->nRunning.fetch_sub(1);
        // this is reached only through the ticket, which drops the post once the job is gone.
        ticket->Post([this, request, result, tag] { Q_EMIT Finished(request, result, tag); });
    });
}

int CSlExtractJob::Running() const
{
    return m_pShared->nRunning.load();
}
