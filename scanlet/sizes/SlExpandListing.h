// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/WorkerMailbox.h"
#include "scanlet/archive/SlFileMask.h"
#include "scanlet/archive/SlFindFiles.h"

#include <QObject>
#include <memory>

// A part of an expanded listing: the files found since the last part, in listing order.
struct SlExpandBatch {
    quint64 nGeneration = 0;
    std::shared_ptr<CSlFindFiles> pEntries; // its folder is the listed folder; owned by the receiver
    QString strPrefix;       // the sub-folder being listed when the part was sent
    quint64 nFileBytes = 0;  // the part's files together
    bool bLast = false;      // the walk has ended (completely, or stopped)
    bool bStopped = false;   // ended by Stop or a newer request
    bool bOk = true;         // false: the folder itself cannot be read (nError)
    quint32 nError = 0;
};

// Lists a folder with all its subfolders into one flat listing on a worker thread: each
// folder's files, then its subfolders' in listing order, each stamped with its sub-folder
// prefix. Folders are never listed themselves and never entered through a link; a subfolder
// that cannot be read is passed over. The files arrive in parts about every 100 ms. Stopping
// ends the walk after the entry being read. The owner is never blocked by the worker.
class CSlExpandListing : public QObject
{
    Q_OBJECT
public:
    explicit CSlExpandListing(QObject *parent = nullptr);
    ~CSlExpandListing() override;

    // Starts listing folder; a running walk is stopped and its parts are no longer sent.
    void Start(quint64 generation, const QString &folder, const CSlFileMask &mask);
    // The running walk ends soon; its last part comes with bStopped.
    void Stop();

Q_SIGNALS:
    void Batch(std::shared_ptr<SlExpandBatch> batch);

public:
    struct Shared;

private:
    std::shared_ptr<Shared> m_pShared;
    CWorkerMailbox m_mailbox{this}; // the running walk's ticket; a newer walk stops the older
};
