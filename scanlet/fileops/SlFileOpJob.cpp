// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/fileops/SlFileOpJob.h"

bool CSlFileOpJob::Start(int operation, const QStringList &paths, const QString &target, quint32 clusterSize,
                         const QHash<QString, quint32> &confirmedKinds)
{
    if (IsFileOpRunning() || paths.isEmpty())
        return false;
    FileOpRequest &request = NewFileOpRequest(this, operation);
    request.aDropped = paths;
    request.strTargetFolder = target;
    request.confirmedKinds = confirmedKinds;
    // The folder identities are taken here, on the user-interface thread at start, so the worker
    // can leave alone a folder that has been replaced since the user agreed.
    if (operation == FO_DELETE || operation == FO_TRASH)
        RecordConfirmedFolders(request);
    return Launch(clusterSize);
}

bool CSlFileOpJob::StartCompare(const QString &folder, std::vector<FindDataPair> pairs)
{
    if (IsFileOpRunning() || pairs.empty())
        return false;
    FileOpRequest &request = NewFileOpRequest(this, FO_COMPARE);
    request.strSourceFolder = folder;
    request.strTargetFolder = folder;
    request.aPairs = std::move(pairs);
    return Launch(0);
}

bool CSlFileOpJob::Launch(quint32 clusterSize)
{
    // m_bBusy follows StartFileOp's answer. A refused start leaves the request filled but nothing
    // running.
    m_bBusy = StartFileOp(clusterSize);
    return m_bBusy;
}

bool CSlFileOpJob::event(QEvent *event)
{
    if (event->type() != UM_FILEOPDONE)
        return QObject::event(event);
    // Reads bCanceled before the dialog goes and the signal fires. Slots can still read the
    // request's results, but a slot that starts a new operation refills the record.
    m_bBusy = false;
    const FileOpRequest &request = GetFileOpRequest();
    const bool canceled = request.bCanceled;
    DestroyFileOpDialog();
    Q_EMIT finished(request.nOperation, static_cast<CFileOpDoneEvent *>(event)->AnyDone(), canceled);
    return true;
}
