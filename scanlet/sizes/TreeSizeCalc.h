// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/WorkerMailbox.h"
#include "scanlet/sizes/TreeSize.h"

#include <QObject>
#include <memory>

// Computes the folder-size tree of one file system on worker threads (one per core, at most
// four), folders taken from a shared stack, so both cores read at once. A folder's sums reach
// its parent once the folder and everything below it are done. Links are never followed,
// other file systems mounted inside are not entered, a file with several names counts once.
// The owner lives on the UI thread; the workers share only the calculation's own record and
// never block the owner, which may go away while they run (they then stop and drop their work).
class CTreeSizeCalc : public QObject
{
    Q_OBJECT
public:
    explicit CTreeSizeCalc(QObject *parent = nullptr);
    ~CTreeSizeCalc() override; // stops a running calculation without waiting for it

    // Starts computing the tree below mountPoint; a running calculation is stopped first.
    void Start(const QString &mountPoint, int threads = 0);
    // Sets the stop flag; Finished follows with no node.
    void Stop();
    bool IsRunning() const { return m_pShared != nullptr; }
    // The folder a worker read last (for the status bar while it runs).
    QString CurrentFolder() const;

Q_SIGNALS:
    // node: the whole tree of the file system; none when stopped or the root cannot be read.
    void Finished(std::shared_ptr<CTreeNode> node);

public:
    struct Shared; // the record the workers share (source file)

private:
    // Sets the running calculation's stop flag and wakes its workers.
    void StopShared();

    std::shared_ptr<Shared> m_pShared;
    CWorkerMailbox m_mailbox{this}; // the running calculation's ticket; a newer one stops it
};
