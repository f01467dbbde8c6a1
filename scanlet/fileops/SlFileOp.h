// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FTPFileOp.h"
#include "common/FTPFindFiles.h"
#include "common/platform/FileIdentity.h"

#include <QEvent>
#include <QHash>
#include <QSet>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class CFileOpDlg;
class CSlFileOpCount;
struct FileOpProgress;

// The browser's own kind beside the shared ones: the items go to the desktop's trash.
constexpr int FO_TRASH = 6;

// Posted to the owner of an operation when it has ended: AnyDone() is true when at least one
// file operation succeeded. The owner destroys the request's dialog (DestroyFileOpDialog).
constexpr QEvent::Type UM_FILEOPDONE = QEvent::Type(QEvent::User + 20);

class CFileOpDoneEvent : public QEvent
{
public:
    explicit CFileOpDoneEvent(bool anyDone) : QEvent(UM_FILEOPDONE), m_bAnyDone(anyDone) {}
    bool AnyDone() const { return m_bAnyDone; }

private:
    bool m_bAnyDone;
};

// Two entries of a listing the owner keeps alive until UM_FILEOPDONE: the survivor is kept, the
// candidate may duplicate it. A compare sets m_bDiffers unless both files are identical; the
// worker never writes into the listing, which the owner's view reads meanwhile.
struct FindDataPair {
    CFindData *m_pSurvivor = nullptr;
    CFindData *m_pCandidate = nullptr;
    bool m_bDiffers = false;             // result
};

// The one operation the browser describes at a time. Filled on the user-interface thread while
// no operation runs (IsFileOpRunning), read by the worker from StartFileOp until UM_FILEOPDONE;
// the results and the pairs' marks are read back by the owner on UM_FILEOPDONE.
struct FileOpRequest {
    QPointer<QObject> pOwner;            // receives UM_FILEOPDONE
    int nOperation = 0;                  // FO_MOVE, FO_COPY, FO_DELETE, FO_TRASH or FO_COMPARE
    QStringList aDropped;                // full paths of the items, as dropped; consumed by the worker
    QString strSourceFolder;             // FO_COMPARE: the folder of both files of every pair
    QString strTargetFolder;             // Move and Copy; empty for Delete and Compare
    std::shared_ptr<CFindFiles> pSourceList; // when set (and nothing dropped): its marked entries
    // FO_DELETE, FO_TRASH: the listed attributes of each dropped path when the user confirmed;
    // an item found changed in kind (a file become a folder) is not deleted as the new kind.
    QHash<QString, quint32> confirmedKinds;
    // FO_DELETE, FO_TRASH: which folder each confirmed folder was when the user agreed (RecordConfirmedFolders);
    // a folder found replaced by another is left alone and reported.
    QHash<QString, Platform::FileIdentity> confirmedFolders;
    std::vector<FindDataPair> aPairs;    // FO_COMPARE
    quint64 nAllocDone = 0;              // results
    quint64 nBytesDone = 0;
    quint32 nClusterSize = 0;            // 0, or the cluster size for allocated-byte counting
    quint32 nBufferSizeKB = 1024;        // the copy tool's "BufferSize"
    QPointer<CFileOpDlg> pDialog;        // the progress dialog; destroyed by the owner (or its window)
    bool bCanceled = false;              // result: the user cancelled
};

// The process's request record. Use on the user-interface thread only.
FileOpRequest &GetFileOpRequest();
// Empties the record for a new operation of owner, with the buffer size set at start-up.
FileOpRequest &NewFileOpRequest(QObject *owner, int operation);
// Notes the identity of each confirmed folder of request (not links), on the thread that asked;
// one that cannot be reached gets an identity no folder has.
void RecordConfirmedFolders(FileOpRequest &request);
// Marks (ATTR_MARK) the candidates of request's pairs that differ; on the owner's thread,
// after UM_FILEOPDONE.
void MarkDifferingCandidates(const FileOpRequest &request);
// The copy tool's "BufferSize" in KB, for every later request.
void SetFileOpBufferSize(quint32 kilobytes);
// An operation runs from StartFileOp until its UM_FILEOPDONE has been delivered.
bool IsFileOpRunning();
// Starts the filled request on a worker thread with a new progress dialog (shown after the
// first second). False, with nothing started, when an operation is already running.
bool StartFileOp(quint32 clusterSize);
// Closes the progress dialog of the ended operation (called by the owner on UM_FILEOPDONE).
void DestroyFileOpDialog();
// Sets the cancel flag of the running operation and waits for it to end while events are
// processed (a prompt it shows still gets its answer). For the end of the program.
void CancelFileOpAndWait();

// One browser operation on the shared file operations: a counting pass, then the items with
// progress, cancellation through the progress record, and the comparison of pairs. Runs on the
// worker thread; m_pProgress is the only state shared with the user-interface thread.
class CSlFileOp : public CFTPFileOp
{
public:
    explicit CSlFileOp(std::shared_ptr<FileOpProgress> progress);
    ~CSlFileOp() override;

    void Cancel() override;
    bool IsCanceled() override;
    int Confirm(int kind, const QString &srcPath, const QString &dstPath,
                const CFindData *srcEntry, const CFindData *dstEntry) override;
    bool AllocBuffer() override;
    void Progress(quint64 bytes) override;
    QString CopyName(const QString &dstPath, quint32 n) const override;

    // Runs the request as a whole (set-up, the count, the items). A copy or move counts its
    // total on a second thread while it already runs; the progress shows it once it is known.
    void Run(FileOpRequest &request);
    // The counting pass alone: adds up request's items in m_nFilesDone and m_nBytesDone (and
    // m_nAllocDone with a cluster size) without acting. False when it was cancelled.
    bool CountItems(FileOpRequest &request);
    // The operation's name for kind 1..6.
    static QString OperationName(int kind);

    CFTPFindFiles m_listing;
    QString m_strSrcFolder;
    QString m_strDstFolder;
    quint32 m_nSideFlags = 0;
    int m_nOperation = 0;          // 0 during the counting pass
    bool m_bByteProgress = false;
    std::shared_ptr<FileOpProgress> m_pProgress;

private:
    bool CountFirst(FileOpRequest &request);
    void TakeCount();
    bool ProcessItems(FileOpRequest &request);
    bool ProcessDropped(const QStringList &dropped);
    bool ProcessItem(const QString &path);
    bool ProcessFolder(const QString &src, const QString &dst, CFindFiles *listing);
    // A folder of a rename moved entry by entry, each file copied and deleted.
    bool MoveFolderByCopy(const QString &src, const QString &dst);
    bool ProcessEntry(const QString &src, const QString &dst, const CFindData &entry,
                      const CFindData *other);
    bool ComparePairs(FileOpRequest &request);
    bool TrashItems(const QStringList &dropped);
    bool TrashItem(const QString &path);
    bool IsAsConfirmed(const QString &path, const CFindData &entry);
    bool AgreesToReplace(const QString &src, const QString &dst, const CFindData &entry);
    bool ListFolder(const QString &src, CFindFiles &listing);
    void AnchorAt(const QString &srcFolder, const QString &dstFolder);
    QString FreeFolderName(const QString &path);
    QString IntoItselfByIdentity(const QStringList &dropped);
    void KeepConfirmedKind(const QString &path, CFindData &entry) const;
    bool IsConfirmedFolder(const QString &folder);
    bool IsLeftAlone(const QString &folder);

    QHash<QString, quint32> m_confirmedKinds;
    QHash<QString, Platform::FileIdentity> m_confirmedFolders;
    QSet<Platform::FileIdentity> m_targetFolders; // folders this operation made or wrote into
    QSet<QString> m_cleanedFolders; // targets already rid of dead writers' temporary files
    bool IsCounting() const { return m_nOperation == 0; }

    bool m_bCandidateDiffers = false; // the compare of the pair under way found a difference
    bool m_bTargetMissing = false;    // AgreesToReplace has just found no entry at the target
    std::unique_ptr<CSlFileOpCount> m_pCount; // the count still under way, if any
};
