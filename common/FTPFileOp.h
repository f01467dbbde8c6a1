// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FileSide.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CFindData;
class CPromptHandler;

// Kinds of PerformFileOp; any other value is handed to Confirm.
constexpr int FO_MOVE = 1;    // copy, then delete the source
constexpr int FO_COPY = 2;
constexpr int FO_DELETE = 3;  // a file when a source entry is given, else a folder
constexpr int FO_RENAME = 4;
constexpr int FO_COMPARE = 5;

// Bits of m_nToAll.
constexpr quint32 TOALL_CLEAR_READONLY = 1;
constexpr quint32 TOALL_REPLACE = 2;

// The local file-operation class; its name is the one the design gives it.
// Single file operations between a source side and a target side, with one error dialogue
// (prompt, fix-up, retry, skip or cancel) and the progress counters of a job. An object serves
// one job on the one thread that runs it; callers that show the counters elsewhere publish
// their own copies.
class CFTPFileOp
{
public:
    CFTPFileOp();
    virtual ~CFTPFileOp();
    CFTPFileOp(const CFTPFileOp &) = delete;
    CFTPFileOp &operator=(const CFTPFileOp &) = delete;

    virtual void Cancel();
    virtual bool IsCanceled();
    virtual int Confirm(int kind, const QString &srcPath, const QString &dstPath,
                        const CFindData *srcEntry, const CFindData *dstEntry);
    // Makes m_pBuf hold at least m_nBufSize bytes; false (last error set) when it cannot.
    virtual bool AllocBuffer();
    virtual void Log(const QString &text);
    virtual void Progress(quint64 bytes);
    // The n-th name tried (n from 1) for a copy of a file onto itself: stem + n + extension.
    virtual QString CopyName(const QString &dstPath, quint32 n) const;

    // Non-zero on success; 0 on failure, skip or cancellation. srcEntry and dstEntry may be null
    // (no dstEntry: the target takes the source's name; no srcEntry: the operation is on the
    // folders themselves, which a copy or move refuses with ERROR_INVALID_PARAMETER).
    int PerformFileOp(int kind, const QString &srcDir, const QString &dstDir,
                      const CFindData *srcEntry, const CFindData *dstEntry);
    // Copies one file (or a symbolic link as a link) with its times, mode and, as root, owner.
    // On failure or cancellation an existing target keeps its old content and a new one is gone.
    bool CopyFile(const QString &srcPath, const QString &dstPath, const CFindData &srcEntry);
    // 1 identical, -1 different, 0 failure or cancellation. listedSize: both were just listed
    // as regular files of that size, so opening them needs no look at their type.
    int CompareContents(const QString &srcPath, const QString &dstPath, qint64 listedSize = -1);
    // Opens dstPath for writing, making a missing folder chain one level per attempt. atOnce: the
    // whole content is in the first block.
    bool OpenTarget(const QString &srcPath, const QString &dstPath, bool atOnce = false);
    // Creates dir, or its highest missing ancestor only; srcDir (may be empty) lends its
    // permissions to the new folder.
    bool MakeDirs(const QString &dir, const QString &srcDir);

    // IDRETRY or IDCANCEL; ID_TOALL without asking when m_bIgnoreErrors.
    int PromptRetry(const QString &caption);
    // textId 0 is the general error with the text of the current last error; otherwise the
    // specific question textId. ID_TOALL without asking when m_bIgnoreErrors.
    // Asks the question textId (a CommonStrings number) about fileName; its "%1" names
    // subject, or fileName when subject is empty. textId 0 reports the last error instead.
    int ErrorPrompt(const QString &fileName, int textId, const QString &subject = {});

    void ResetTotals();
    void CommitPrePass();
    void ResetFolderCounters();
    // Takes the job total from the used space of the file system mounted at root.
    bool UseDriveUsage(const QString &root);

    QString m_strOpName;
    CFileSide m_src;
    CFileSide m_dst;
    bool m_bAnyDone = false;
    quint32 m_nToAll = 0;
    quint16 m_nLastError = 0;
    bool m_bError = false;
    bool m_bIgnoreErrors = false;
    QList<quint32> m_aSkipCodes; // full error codes answered with Skip to All
    QByteArray m_pBuf;
    QByteArray m_pBuf2;
    quint32 m_nBufSize = 32768;
    quint32 m_nTransferType = 2;
    quint32 m_nClusterSize = 0;
    quint64 m_nGrandTotal = 0;
    quint64 m_nBytesDone = 0;
    quint64 m_nAllocDone = 0;
    quint32 m_nGrandFiles = 0;
    quint32 m_nFilesDone = 0;
    quint64 m_nDirBytes = 0;
    quint64 m_nDirBytesDone = 0;
    quint32 m_nDirFiles = 0;
    quint32 m_nDirFilesDone = 0;
    CPromptHandler *m_pPrompt; // not owned; GetPromptHandler() unless set
    // Copies whose extended attributes the target refused (the data itself was copied), and
    // the error of the first refusal.
    // The caller listed the target folder before this operation: a copy without a target entry
    // makes a new file, and its name needs no look-up.
    bool m_bTargetListed = false;
    quint32 m_nAttributesRefused = 0;
    quint32 m_nAttributesError = 0;
    // A rename of a file that fails with ERROR_NOT_SAME_DEVICE (two bind mounts, an overlay)
    // becomes a copy and delete; a folder's rename then fails quietly with that error, for the
    // caller to move its entries one by one.
    bool m_bCopyAcrossDevices = false;

protected:
    // The rename of FO_RENAME; virtual so that tests can make it fail as a file system does.
    virtual bool MoveFileDirect(const QString &srcPath, const QString &dstPath);

private:
    struct FileOpTask;
    // What a failure leads to.
    enum class Next { Retry, GiveUp, Reconsider, AskGeneral };

    int DoFileOp(FileOpTask &task);
    bool ResolveFailure(FileOpTask &task, quint32 error);
    Next ResolveAccessDenied(FileOpTask &task, quint32 &error);
    Next ResolveExists(FileOpTask &task, quint32 &error);
    Next ResolvePathNotFound(FileOpTask &task, quint32 &error);
    Next ResolveRemoteFailure(const FileOpTask &task);
    Next ResolveNotSameDevice(FileOpTask &task, quint32 &error);
    bool Agrees(const FileOpTask &task, int textId, quint32 toAllBit);
    bool AskGeneral(const FileOpTask &task, quint32 error);
    int AskUser(const QString &fileName, const QString &message, bool errorMode);

    bool PrepareBuffer();
    qint64 BlockSize() const;
    bool TransferBlocks(const QString &srcPath, QString dstPath, const CFindData &srcEntry);
    bool TransferSparse(const QString &dstPath, const CFindData &srcEntry);
    void CopyExtendedAttributes();
    bool WriteBlock(qint64 count);
    qint64 MoveBlock(qint64 count);
    bool CommitTarget(const QString &dstPath, const CFindData &srcEntry);
    bool CopyLink(const QString &srcPath, const QString &dstPath, const CFindData &srcEntry);
    QString FreeCopyName(const QString &dstPath);
    bool MakeTargetFolder(const QString &srcPath, const QString &dstPath);
    void CarryFolderMode(const QString &srcDir, const QString &dir);
    int CompareOpenFiles(const QString &dstPath, qint64 listedSize);

    bool m_bKnownNew = false; // the copy under way makes a file the target listing lacked
    int TargetAtEnd();
};
