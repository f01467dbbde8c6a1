// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/fileops/SlFileOp.h"

#include "common/FindData.h"
#include "common/ProgressEstimate.h"
#include "common/platform/Errors.h"
#include "common/platform/FileSystem.h"
#include "scanlet/fileops/FileOpDlg.h"
#include "scanlet/fileops/SlFileOpCount.h"
#include "scanlet/fileops/SlFileOpProgress.h"
#include "scanlet/fileops/SlFileOpStrings.h"
#include "scanlet/fileops/SlTrash.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

namespace {

// The running operation, on the user-interface thread: it owns the worker thread and turns its
// end into UM_FILEOPDONE for the owner, if the owner still exists.
class CFileOpRun : public QObject
{
public:
    explicit CFileOpRun(std::shared_ptr<FileOpProgress> progress)
        : m_pProgress(std::move(progress))
    {
    }

    // Runs a CSlFileOp over the process's one request on a new thread. The thread reads the record
    // through a pointer, so the record must stay untouched while IsFileOpRunning is true.
    void Start()
    {
        FileOpRequest *request = &GetFileOpRequest();
        std::shared_ptr<FileOpProgress> progress = m_pProgress;
        // The result goes through a shared flag rather than the CSlFileOp, which dies inside the
        // lambda; the finished handler holds a copy, so the flag outlives both.
        auto anyDone = std::make_shared<bool>(false);
        m_pThread = QThread::create([request, progress, anyDone] {
            CSlFileOp op(progress);
            op.Run(*request);
            *anyDone = op.m_bAnyDone;
        });
        // Queued, so Finish runs on this object's user-interface thread after the worker's
        // function has returned, not on the worker.
        connect(m_pThread, &QThread::finished, this, [this, anyDone] { Finish(*anyDone); },
                Qt::QueuedConnection);
        m_pThread->start(QThread::NormalPriority);
    }

    // Raises the flag the worker polls, then runs the event loop in 20 ms slices until the thread
    // ends, so a prompt the worker shows still gets its answer.
    void CancelAndWait()
    {
        m_pProgress->nCancel.store(1);
        while (!m_pThread->isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_pThread->wait();
        // Delivers the queued finished call now, so Finish runs, and the owner gets UM_FILEOPDONE,
        // before this returns.
        QCoreApplication::sendPostedEvents(this);
    }

private:
    // Runs once, after the worker has ended. It reaps the thread and copies the cancel flag into
    // the request. It clears s_pRunning before notifying the owner, because sendEvent is
    // synchronous and the owner's handler may start the next operation.
    void Finish(bool anyDone)
    {
        m_pThread->wait();
        delete m_pThread;
        m_pThread = nullptr;
        FileOpRequest &request = GetFileOpRequest();
        request.bCanceled = m_pProgress->nCancel.load() != 0;
        s_pRunning = nullptr;
        // The owner is held by a QPointer; when it is gone, nobody else destroys the dialog, so it
        // is destroyed here.
        if (request.pOwner) {
            CFileOpDoneEvent event(anyDone);
            QCoreApplication::sendEvent(request.pOwner, &event);
        } else {
            DestroyFileOpDialog();
        }
        // deleteLater rather than delete, because this object is still inside its own queued call.
        deleteLater();
    }

    std::shared_ptr<FileOpProgress> m_pProgress;
    QThread *m_pThread = nullptr;

public:
    // Non-null from StartFileOp until Finish; IsFileOpRunning and the one-operation-at-a-time rule
    // rest on it.
    static inline CFileOpRun *s_pRunning = nullptr;
};

} // namespace

// A function-local static: one record for the whole process, built on first use.
FileOpRequest &GetFileOpRequest()
{
    static FileOpRequest request;
    return request;
}

namespace {
quint32 g_nBufferSizeKB = 1024; // set once at start-up, read on the UI thread
} // namespace

// The old dialog is destroyed before the record is emptied, because emptying it drops the only
// pointer to that dialog. Results of the previous run are lost here.
FileOpRequest &NewFileOpRequest(QObject *owner, int operation)
{
    FileOpRequest &request = GetFileOpRequest();
    DestroyFileOpDialog();
    request = FileOpRequest{};
    request.pOwner = owner;
    request.nOperation = operation;
    request.nBufferSizeKB = g_nBufferSizeKB;
    return request;
}

void SetFileOpBufferSize(quint32 kilobytes)
{
    // Zero falls back to 1024 KB. Run later applies a floor of 4 KB and multiplies by 1024, so 2
    // becomes 4096 bytes.
    g_nBufferSizeKB = kilobytes ? kilobytes : 1024;
}

bool IsFileOpRunning()
{
    return CFileOpRun::s_pRunning != nullptr;
}

// Resets only the result fields; the paths, target, confirmed kinds and pairs that the caller
// filled stay.
bool StartFileOp(quint32 clusterSize)
{
    if (IsFileOpRunning())
        return false;
    DestroyFileOpDialog();
    FileOpRequest &request = GetFileOpRequest();
    request.nClusterSize = clusterSize;
    request.nAllocDone = 0;
    request.nBytesDone = 0;
    request.bCanceled = false;
    // One progress record is shared by the dialog, the run object and the worker; its cancel flag
    // is what CancelAndWait raises and the worker's IsCanceled reads.
    auto progress = std::make_shared<FileOpProgress>();
    progress->SetCaption(CSlFileOp::OperationName(request.nOperation));
    // The dialog belongs to the window of the owner, or of the owner's nearest widget ancestor.
    QObject *owner = request.pOwner.data();
    // A non-widget owner such as CSlFileOpJob is walked up through its parents; with no widget
    // ancestor at all, the dialog gets no parent window.
    while (owner && !owner->isWidgetType())
        owner = owner->parent();
    QWidget *parent = static_cast<QWidget *>(owner);
    request.pDialog = new CFileOpDlg(progress, request.nOperation == FO_COMPARE,
                                     parent ? parent->window() : nullptr);
    auto *run = new CFileOpRun(progress);
    // Set before Start, so the operation counts as running from the moment its thread can begin.
    CFileOpRun::s_pRunning = run;
    run->Start();
    return true;
}

void DestroyFileOpDialog()
{
    FileOpRequest &request = GetFileOpRequest();
    // When the dialog's window has already destroyed it, the QPointer reads null and the delete
    // does nothing.
    delete request.pDialog.data();
    request.pDialog = nullptr;
}

void CancelFileOpAndWait()
{
    if (CFileOpRun::s_pRunning)
        CFileOpRun::s_pRunning->CancelAndWait();
}

CSlFileOp::CSlFileOp(std::shared_ptr<FileOpProgress> progress)
    : m_pProgress(std::move(progress))
{
    m_bCopyAcrossDevices = true;
}

CSlFileOp::~CSlFileOp() = default;

void CSlFileOp::Cancel()
{
    m_pProgress->nCancel.store(1);
}

// Polled by the worker between steps; both Cancel and the user-interface thread raise the same
// flag.
bool CSlFileOp::IsCanceled()
{
    return m_pProgress->nCancel.load() != 0;
}

// FO_TRASH answers 1 or 0 by whether the item reached the trash. A compare with both entries
// answers by content. Every other case goes to CFTPFileOp.
int CSlFileOp::Confirm(int kind, const QString &srcPath, const QString &dstPath,
                       const CFindData *srcEntry, const CFindData *dstEntry)
{
    if (kind == FO_TRASH)
        return MoveToTrash(srcPath) ? 1 : 0;
    if (kind != FO_COMPARE || !srcEntry || !dstEntry)
        return CFTPFileOp::Confirm(kind, srcPath, dstPath, srcEntry, dstEntry);
    int same = -1;
    // Only files of equal size are read. A content result of 1 returns before the flag is set. Any
    // other result, or differing sizes (same stays -1), sets the flag, and only a result of 0
    // returns 0.
    if (srcEntry->m_nFileSize == dstEntry->m_nFileSize) {
        same = CompareContents(srcPath, dstPath, qint64(srcEntry->m_nFileSize)); // both as just listed
        if (same == 1)
            return 1;
    }
    // The candidate is no duplicate, or could not be compared. The entry belongs to the
    // owner's listing, which its view reads meanwhile: the owner marks it at the end.
    m_bCandidateDiffers = true;
    return same == 0 ? 0 : 1;
}

bool CSlFileOp::AllocBuffer()
{
    if (!CFTPFileOp::AllocBuffer())
        return false;
    // Only a compare needs a second buffer, for the other file. It grows to m_nBufSize and is
    // never shrunk.
    if (m_nOperation == FO_COMPARE && m_pBuf2.size() < qsizetype(m_nBufSize))
        m_pBuf2.resize(m_nBufSize);
    return !m_pBuf.isEmpty();
}

// Publishes progress for the dialog. Skipped during a count and for operations without a byte bar,
// which are delete, rename and trash.
void CSlFileOp::Progress(quint64 bytes)
{
    if (IsCounting() || !m_bByteProgress)
        return;
    // Taken between the blocks of a file and at each file's end (ProcessEntry); a file's
    // start follows the previous one's end, where it was looked at already.
    if (bytes > 0)
        TakeCount();
    quint64 done = 0;
    quint64 total = 0;
    quint32 filesDone = 0;
    quint32 filesTotal = 0;
    // Once a grand total is known, progress covers the whole operation, in allocated bytes when a
    // cluster size is set; until then it covers the current folder only. Example: with a cluster
    // size of 4096, three 10-byte files done and 5000 bytes of the next written, done is 12288 +
    // 5000 = 17288.
    if (m_nGrandTotal) {
        done = (m_nClusterSize ? m_nAllocDone : m_nBytesDone) + bytes;
        total = m_nGrandTotal;
        filesDone = m_nFilesDone;
        filesTotal = m_nGrandFiles;
    } else {
        done = m_nDirBytesDone + bytes;
        total = m_nDirBytes;
        filesDone = m_nDirFilesDone;
        filesTotal = m_nDirFiles;
    }
    FileOpProgress &p = *m_pProgress;
    p.nTotal.store(total);
    p.nDone.store(done);
    p.nPosition.store(ProgressPosition(total, done));
    p.nFilesDone.store(filesDone);
    p.nFilesTotal.store(filesTotal);
    p.bFilesShown.store(true);
}

QString CSlFileOp::OperationName(int kind)
{
    switch (kind) {
    case FO_MOVE: return LoadSlFileOpString(IDS_SL_OP_MOVE);
    case FO_COPY: return LoadSlFileOpString(IDS_SL_OP_COPY);
    case FO_DELETE: return LoadSlFileOpString(IDS_SL_OP_DELETE);
    case FO_RENAME: return LoadSlFileOpString(IDS_SL_OP_RENAME);
    case FO_COMPARE: return LoadSlFileOpString(IDS_SL_OP_COMPARE);
    case FO_TRASH: return LoadSlFileOpString(IDS_SL_OP_TRASH);
    default: return {};
    }
}

// The map is rebuilt from scratch. Links are skipped, so no link target's identity is recorded.
// The lookup's success flag is not used; whatever identity it leaves is stored.
void RecordConfirmedFolders(FileOpRequest &request)
{
    request.confirmedFolders.clear();
    for (auto it = request.confirmedKinds.cbegin(); it != request.confirmedKinds.cend(); ++it) {
        if ((it.value() & FILE_ATTRIBUTE_DIRECTORY) && !(it.value() & FILE_ATTRIBUTE_REPARSE_POINT)) {
            Platform::FileIdentity identity;
            Platform::GetFolderIdentityAt(nullptr, it.key(), identity);
            request.confirmedFolders.insert(it.key(), identity);
        }
    }
}

// Runs only after the worker has ended, so writing into the owner's listing cannot race the
// compare, which wrote only the pairs' m_bDiffers.
void MarkDifferingCandidates(const FileOpRequest &request)
{
    for (const FindDataPair &pair : request.aPairs)
        if (pair.m_bDiffers)
            pair.m_pCandidate->m_dwAttributes |= ATTR_MARK;
}
