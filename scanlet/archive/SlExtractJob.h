// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/WorkerMailbox.h"
#include "scanlet/archive/ArchiveExtract.h"

#include <QObject>
#include <memory>

// Runs extractions on worker threads and reports each result on the owner's thread through the
// job's mailbox. The owner never waits: when it goes, running extractions are cancelled (a file
// being written is removed) and their results dropped.
class CSlExtractJob : public QObject
{
    Q_OBJECT
public:
    explicit CSlExtractJob(QObject *parent = nullptr);
    ~CSlExtractJob() override;

    // tag comes back with the result (what the owner does with it).
    void Start(const ExtractRequest &request, int tag);
    int Running() const;

Q_SIGNALS:
    void Finished(const ExtractRequest &request, const ExtractResult &result, int tag);

public:
    struct Shared; // defined in the source file

private:
    std::shared_ptr<Shared> m_pShared;
    CWorkerMailbox m_mailbox{this};
};
