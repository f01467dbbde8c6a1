// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FTPFileOp.h"

#include "common/ErrorMessages.h"

#include "common/CommonStrings.h"
#include "common/FindData.h"
#include "common/PathText.h"
#include "common/PromptHandler.h"
#include "common/platform/FileSystem.h"

using namespace Qt::StringLiterals;

// The state of one PerformFileOp call, kept across retries.
struct CFTPFileOp::FileOpTask {
    int kind;
    const QString &srcDir;
    const QString &dstDir;
    const CFindData *srcEntry;
    const CFindData *dstEntry;
    QString srcName;
    QString srcPath;
    QString dstPath;
    bool deleteOnTarget;  // deletions act on the target side
    int failedFixUp = 0;  // the question whose fix-up failed in this attempt
    int attempt = 0;      // how many attempts failed before this one

    // The file (with a source entry) or folder that a deletion acts on.
    const QString &DeletionPath() const
    {
        if (srcEntry)
            return deleteOnTarget ? dstPath : srcPath;
        return deleteOnTarget ? dstDir : srcDir;
    }
};

CFTPFileOp::CFTPFileOp()
    : m_pPrompt(GetPromptHandler())
{
}

CFTPFileOp::~CFTPFileOp() = default;

void CFTPFileOp::Cancel() {}

bool CFTPFileOp::IsCanceled()
{
    return false;
}

int CFTPFileOp::Confirm(int, const QString &, const QString &, const CFindData *, const CFindData *)
{
    return 1;
}

bool CFTPFileOp::AllocBuffer()
{
    if (m_nBufSize == 0) {
        // a zero block would never reach the end of a file
        Platform::SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (m_pBuf.size() < qsizetype(m_nBufSize))
        m_pBuf.resize(m_nBufSize);
    return true;
}

void CFTPFileOp::Log(const QString &) {}

void CFTPFileOp::Progress(quint64) {}

int CFTPFileOp::PerformFileOp(int kind, const QString &srcDir, const QString &dstDir,
                              const CFindData *srcEntry, const CFindData *dstEntry)
{
    const bool srcRemote = m_src.m_hConnect != 0;
    const bool dstRemote = m_dst.m_hConnect != 0;
    FileOpTask task{kind, srcDir, dstDir, srcEntry, dstEntry, {}, {}, {}, !dstDir.isEmpty()};
    if (srcEntry)
        task.srcName = srcEntry->GetRelName(srcRemote);
    // An existing target keeps the letter case of its own name.
    const QString dstName = dstEntry ? dstEntry->GetRelName(dstRemote) : task.srcName;
    task.srcPath = JoinPath(srcRemote, srcDir, task.srcName);
    task.dstPath = JoinPath(dstRemote, dstDir, dstName);

    for (;;) {
        task.failedFixUp = 0;
        const int result = DoFileOp(task);
        if (IsCanceled())
            return 0;
        if (result) {
            m_bAnyDone = true;
            return result;
        }
        if (!ResolveFailure(task, Platform::GetLastError()))
            return 0;
        ++task.attempt;
    }
}

int CFTPFileOp::DoFileOp(FileOpTask &task)
{
    switch (task.kind) {
    case FO_MOVE:
    case FO_COPY:
        if (!task.srcEntry) {
            Platform::SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // After a fix-up (a file removed on consent, say) the target is looked at again.
        m_bKnownNew = m_bTargetListed && !task.dstEntry && task.attempt == 0;
        if (!CopyFile(task.srcPath, task.dstPath, *task.srcEntry)) {
            m_bKnownNew = false;
            return 0;
        }
        m_bKnownNew = false;
        if (task.kind == FO_COPY)
            return 1;
        // The source goes next; a retry after this point deletes without copying again.
        task.kind = FO_DELETE;
        task.deleteOnTarget = false;
        [[fallthrough]];
    case FO_DELETE: {
        CFileSide &side = task.deleteOnTarget ? m_dst : m_src;
        if (task.srcEntry)
        {
            // The entry's attributes were listed a moment ago; after a fix-up they are stale.
            const quint32 listed = task.attempt == 0 ? task.srcEntry->m_dwAttributes : INVALID_FILE_ATTRIBUTES;
            return side.DeleteListedFile(task.DeletionPath(), listed) ? 1 : 0;
        }
        if (side.RemoveDir(task.DeletionPath()))
            return 1;
        // A folder that still holds entries stays where it is; that is not an error.
        return quint16(Platform::GetLastError()) == ERROR_DIR_NOT_EMPTY ? 1 : 0;
    }
    case FO_RENAME:
        return MoveFileDirect(task.srcPath, task.dstPath) ? 1 : 0;
    default:
        return Confirm(task.kind, task.srcPath, task.dstPath, task.srcEntry, task.dstEntry);
    }
}

bool CFTPFileOp::MoveFileDirect(const QString &srcPath, const QString &dstPath)
{
    if (m_src.m_hConnect || m_dst.m_hConnect) {
        Platform::SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    return Platform::MoveFile(srcPath, dstPath, m_src.Anchor(), m_dst.Anchor());
}

// Decides how a failed attempt goes on: true to try again, false to give up (skipped,
// refused or cancelled).
bool CFTPFileOp::ResolveFailure(FileOpTask &task, quint32 error)
{
    for (;;) {
        m_nLastError = quint16(error);
        Next next = Next::AskGeneral;
        switch (m_nLastError) {
        case ERROR_ACCESS_DENIED:
            next = ResolveAccessDenied(task, error);
            break;
        case ERROR_ALREADY_EXISTS:
            next = ResolveExists(task, error);
            break;
        case ERROR_PATH_NOT_FOUND:
            next = ResolvePathNotFound(task, error);
            break;
        case ERROR_SUCCESS:
            next = ResolveRemoteFailure(task);
            break;
        case ERROR_NOT_SAME_DEVICE:
            next = ResolveNotSameDevice(task, error);
            break;
        default:
            break;
        }
        switch (next) {
        case Next::Retry:
            return true;
        case Next::GiveUp:
            return false;
        case Next::Reconsider:
            continue;
        case Next::AskGeneral:
            return AskGeneral(task, error);
        }
    }
}

// A read-only file refuses to be replaced or deleted until the user agrees to clear it.
CFTPFileOp::Next CFTPFileOp::ResolveAccessDenied(FileOpTask &task, quint32 &error)
{
    // Clearing the attribute did not help: asking again would never end.
    if (task.failedFixUp == IDS_PROMPT_READONLY)
        return Next::AskGeneral;
    CFileSide &side = task.deleteOnTarget ? m_dst : m_src;
    const QString &path = task.DeletionPath();
    const quint32 attributes = side.GetAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = Platform::GetLastError();
        // Denied again: looking at it once more would loop.
        return quint16(error) == ERROR_ACCESS_DENIED ? Next::AskGeneral : Next::Reconsider;
    }
    if (!(attributes & FILE_ATTRIBUTE_READONLY))
        return Next::AskGeneral;
    if (!Agrees(task, IDS_PROMPT_READONLY, TOALL_CLEAR_READONLY))
        return Next::GiveUp;
    if (side.SetAttributes(path, attributes & ~FILE_ATTRIBUTE_READONLY))
        return Next::Retry;
    task.failedFixUp = IDS_PROMPT_READONLY;
    error = Platform::GetLastError();
    return Next::Reconsider;
}

CFTPFileOp::Next CFTPFileOp::ResolveExists(FileOpTask &task, quint32 &error)
{
    // A folder renamed onto an existing one simply fails, without a question.
    if (!task.srcEntry)
        return Next::GiveUp;
    if (task.failedFixUp == IDS_PROMPT_EXISTS)
        return Next::AskGeneral;
    // The "existing target" may be the source itself under another name (a path through a
    // link, a hard link): no answer may have it deleted.
    if (Platform::IsSameFile(task.srcPath, task.dstPath, m_src.Anchor(), m_dst.Anchor()))
        return Next::AskGeneral;
    if (!Agrees(task, IDS_PROMPT_EXISTS, TOALL_REPLACE))
        return Next::GiveUp;
    if (m_dst.DeleteFile(task.dstPath))
        return Next::Retry;
    task.failedFixUp = IDS_PROMPT_EXISTS;
    error = Platform::GetLastError();
    return Next::Reconsider;
}

CFTPFileOp::Next CFTPFileOp::ResolvePathNotFound(FileOpTask &task, quint32 &error)
{
    if (task.kind != FO_RENAME)
        return Next::AskGeneral;
    // The folder that holds the new name is missing (for a folder renamed whole, that is the
    // folder's parent, not the folder itself). When it cannot be made, retrying would spin for
    // ever, so the user hears why.
    QString dstFolder = task.dstPath;
    QString srcFolder = task.srcPath;
    if (!RemoveFileSpec(srcFolder))
        srcFolder.clear();
    if (RemoveFileSpec(dstFolder) && MakeDirs(dstFolder, srcFolder)) {
        m_nLastError = 0;
        return Next::Retry;
    }
    error = Platform::GetLastError();
    return Next::AskGeneral;
}

CFTPFileOp::Next CFTPFileOp::ResolveRemoteFailure(const FileOpTask &task)
{
    const bool transfer = task.kind == FO_COPY || task.kind == FO_MOVE;
    if (!transfer || !m_src.m_hConnect || !m_dst.m_hConnect)
        return Next::AskGeneral;
    Agrees(task, IDS_PROMPT_REMOTE_FAIL, 0); // nothing to fix: only Cancel matters
    return Next::GiveUp;
}

CFTPFileOp::Next CFTPFileOp::ResolveNotSameDevice(FileOpTask &task, quint32 &error)
{
    if (task.kind != FO_RENAME || !m_bCopyAcrossDevices)
        return Next::AskGeneral;
    if (!task.srcEntry)
        return Next::GiveUp;
    task.kind = FO_MOVE;
    // The rename would have refused an existing target, but a copy replaces it: the question
    // about replacing comes first.
    if (m_dst.GetAttributes(task.dstPath) != INVALID_FILE_ATTRIBUTES) {
        error = ERROR_ALREADY_EXISTS;
        return Next::Reconsider;
    }
    return Next::Retry;
}

// Asks the specific question textId unless a to-all answer covers it; true to apply the fix-up.
bool CFTPFileOp::Agrees(const FileOpTask &task, int textId, quint32 toAllBit)
{
    const QString &subject = textId == IDS_PROMPT_EXISTS ? task.dstPath : task.DeletionPath();
    const int answer = (toAllBit && (m_nToAll & toAllBit)) ? IDYES : ErrorPrompt(task.srcName, textId, subject);
    switch (answer) {
    case IDCANCEL:
        Cancel();
        return false;
    case ID_TOALL:
        m_nToAll |= toAllBit;
        return true;
    default:
        return answer == IDYES;
    }
}

// The general error: Skip, Skip to All, Retry or Cancel. True to retry.
bool CFTPFileOp::AskGeneral(const FileOpTask &task, quint32 error)
{
    m_nLastError = quint16(error);
    m_bError = true;
    int answer = IDYES;
    if (!m_aSkipCodes.contains(error)) {
        Platform::SetLastError(error);
        const QString target = task.kind == FO_RENAME ? task.dstPath : task.dstDir;
        answer = AskUser(task.srcName, FileErrorMessage(FileActionOfKind(task.kind), task.srcName, target, error), true);
    }
    switch (answer) {
    case IDCANCEL:
        Cancel();
        return false;
    case IDNO:
        return true;
    case ID_TOALL:
        if (error != ERROR_SUCCESS)
            m_aSkipCodes.append(error);
        return false;
    default:
        return false;
    }
}

int CFTPFileOp::PromptRetry(const QString &caption)
{
    if (m_bIgnoreErrors)
        return ID_TOALL;
    CPromptHandler *prompt = m_pPrompt ? m_pPrompt : GetPromptHandler();
    return prompt->RetryPrompt(caption, GetErrorText(0));
}

int CFTPFileOp::ErrorPrompt(const QString &fileName, int textId, const QString &subject)
{
    if (textId == 0)
        return AskUser(fileName, NamedErrorMessage(fileName, Platform::GetLastError()), true);
    QString text = LoadCommonString(textId);
    if (text.contains(u"%1"_s))
        text = text.arg(subject.isEmpty() ? fileName : subject);
    return AskUser(fileName, text, false);
}

// The caption names the operation only: the error's number goes to the log, not to the user.
int CFTPFileOp::AskUser(const QString &fileName, const QString &message, bool errorMode)
{
    if (m_bIgnoreErrors)
        return ID_TOALL;
    const QString caption = LoadCommonString(IDS_PROMPT_CAPTION).arg(m_strOpName);
    CPromptHandler *prompt = m_pPrompt ? m_pPrompt : GetPromptHandler();
    return prompt->ErrorPrompt(caption, fileName, message, errorMode);
}

void CFTPFileOp::ResetTotals()
{
    m_nToAll = 0;
    m_bError = false;
    m_bIgnoreErrors = false;
    m_nGrandFiles = 0;
    m_nFilesDone = 0;
    m_nBytesDone = 0;
    m_nAllocDone = 0;
}

void CFTPFileOp::CommitPrePass()
{
    if (m_nGrandTotal == 0)
        m_nGrandTotal = m_nClusterSize ? m_nAllocDone : m_nBytesDone;
    m_nGrandFiles = m_nFilesDone;
    m_nFilesDone = 0;
    m_nBytesDone = 0;
    m_nAllocDone = 0;
}

void CFTPFileOp::ResetFolderCounters()
{
    m_nDirBytes = 0;
    m_nDirBytesDone = 0;
    m_nDirFiles = 0;
    m_nDirFilesDone = 0;
}

bool CFTPFileOp::UseDriveUsage(const QString &root)
{
    quint64 totalClusters = 0;
    quint64 freeClusters = 0;
    quint32 clusterSize = 0;
    if (!IsDriveRoot(root) || !GetDiskSpace(root, &totalClusters, &freeClusters, &clusterSize))
        return false;
    m_nClusterSize = clusterSize;
    const quint64 usedClusters = totalClusters > freeClusters ? totalClusters - freeClusters : 0;
    m_nGrandTotal = quint64(clusterSize) * usedClusters;
    return true;
}
