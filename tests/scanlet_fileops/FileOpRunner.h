// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/fileops/SlFileOp.h"

#include <QList>
#include <QObject>
#include <QTest>

// Runs browser operations the way a view does, for the tests of the worker.

// Receives UM_FILEOPDONE as a view would, and closes the dialog.
class DoneRecorder : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() != UM_FILEOPDONE)
            return QObject::event(event);
        anyDone.append(static_cast<CFileOpDoneEvent *>(event)->AnyDone());
        canceled = GetFileOpRequest().bCanceled;
        DestroyFileOpDialog();
        return true;
    }
    QList<bool> anyDone;
    bool canceled = false;
};

// Fills the request afresh.
inline FileOpRequest &NewRequest(QObject *owner, int operation, const QStringList &dropped, const QString &target)
{
    FileOpRequest &request = GetFileOpRequest();
    request = FileOpRequest{};
    request.pOwner = owner;
    request.nOperation = operation;
    request.aDropped = dropped;
    request.strTargetFolder = target;
    request.nBufferSizeKB = 64;
    return request;
}

// Runs the request through StartFileOp and waits for its end; false on a timeout.
inline bool RunToEnd(DoneRecorder &owner, quint32 clusterSize = 0)
{
    const qsizetype before = owner.anyDone.size();
    if (!StartFileOp(clusterSize))
        return false;
    return QTest::qWaitFor([&] { return owner.anyDone.size() > before; }, 20000);
}
