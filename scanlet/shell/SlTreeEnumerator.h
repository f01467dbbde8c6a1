// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/WorkerMailbox.h"
#include "common/platform/Subfolders.h"
#include "scanlet/shell/SlTreeNode.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Reads the subfolders of one folder at a time on a thread of its own. Requests queue up in
// the order given; none is dropped. Results come back, sorted by name, through the callback on
// the thread that owns the receiver.
class CSlTreeEnumerator
{
public:
    struct Result {
        quint64 nId = 0;       // the caller's tag (a tree node id)
        QString strPath;
        bool bOk = false;
        quint32 nError = 0;    // the platform error when bOk is false
        std::vector<Platform::SubfolderRecord> aRecords;
        // The same as tree nodes, made on the worker so that a large folder does not hold up
        // the user-interface thread; the model takes them over.
        std::vector<std::unique_ptr<CSlTreeNode>> aNodes;
    };
    using Callback = std::function<void(std::shared_ptr<Result> result)>;

    // receiver: the object on whose thread callback runs; callbacks stop with the enumerator.
    CSlTreeEnumerator(QObject *receiver, Callback callback);
    // Stops a listing under way early without waiting for it; what it finds is dropped.
    ~CSlTreeEnumerator();

    void Request(quint64 id, const QString &path);
    // Requests given and not yet answered (decremented just before each callback).
    int Pending() const { return m_nPending; }

    struct Queue; // shared with the thread (defined in the source file)

private:
    void Deliver(const std::shared_ptr<Result> &result);

    Callback m_fnCallback;
    CWorkerMailbox m_mailbox;
    std::shared_ptr<Queue> m_pQueue;
    int m_nPending = 0; // user-interface thread only
};
