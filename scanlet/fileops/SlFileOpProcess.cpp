// SPDX-License-Identifier: GPL-3.0-or-later
// The walk of a browser operation: the counting pass and the real pass go through the same
// steps; during counting (m_nOperation 0) they only add up files and bytes.
#include "scanlet/fileops/SlFileOp.h"

#include "common/CommonStrings.h"
#include "common/PathText.h"
#include "common/PromptHandler.h"
#include "common/platform/Errors.h"
#include "common/platform/FileSystem.h"
#include "common/platform/TempName.h"
#include "scanlet/fileops/SlFileOpCount.h"
#include "scanlet/fileops/SlFileOpProgress.h"
#include "scanlet/fileops/SlFileOpRules.h"
#include "scanlet/fileops/SlFileOpStrings.h"
#include "common/PrintfText.h"

using namespace Qt::StringLiterals;

namespace {

quint64 RoundToClusters(quint64 size, quint32 cluster)
{
    return cluster ? (size + cluster - 1) / cluster * cluster : size;
}

} // namespace

void CSlFileOp::Run(FileOpRequest &request)
{
    m_strSrcFolder = request.strSourceFolder;
    m_strDstFolder = request.strTargetFolder;
    m_nOperation = request.nOperation;
    m_confirmedKinds = request.confirmedKinds;
    m_confirmedFolders = request.confirmedFolders;
    m_targetFolders.clear();
    m_cleanedFolders.clear();
    const QStringList dropped = std::exchange(request.aDropped, {});
    if (m_nOperation == FO_MOVE) {
        QString first = m_strSrcFolder;
        if (!dropped.isEmpty())
            first = dropped.constFirst();
        else if (request.pSourceList)
            first = request.pSourceList->GetPath();
        if (Platform::IsSameMount(m_strDstFolder, first))
            m_nOperation = FO_RENAME;
    }
    m_strOpName = OperationName(m_nOperation);
    m_pProgress->SetCaption(m_strOpName);
    m_bByteProgress = m_nOperation == FO_MOVE || m_nOperation == FO_COPY || m_nOperation == FO_COMPARE;
    m_nBufSize = std::max<quint32>(request.nBufferSizeKB, 4) * 1024;
    ResetTotals();
    m_nClusterSize = request.nClusterSize;

    // The last line of defence; the views refuse such a drop before it gets here.
    if (m_nOperation != FO_DELETE && m_nOperation != FO_TRASH && m_nOperation != FO_COMPARE) {
        QString inside = FolderIntoItself(dropped, m_strDstFolder);
        if (inside.isEmpty())
            inside = IntoItselfByIdentity(dropped);
        if (!inside.isEmpty()) {
            m_bError = true;
            m_pPrompt->ShowMessage(m_strOpName, FormatPrintf(LoadSlFileOpString(IDS_SL_INTO_ITSELF), {inside}));
            return;
        }
    }

    if (m_nOperation == FO_TRASH) {
        TrashItems(dropped);
        request.nAllocDone = m_nAllocDone;
        request.nBytesDone = m_nBytesDone;
        return;
    }
    request.aDropped = dropped; // the count reads them too
    if (m_bByteProgress && !CountFirst(request)) {
        request.aDropped.clear();
        return;
    }
    m_pProgress->bShowBar.store(m_bByteProgress);
    m_pProgress->nStartTick.store(FileOpProgress::NowMs());
    ProcessItems(request);
    m_pCount.reset();
    m_pProgress->bCounting.store(false);
    request.aDropped.clear();
    request.nAllocDone = m_nAllocDone;
    request.nBytesDone = m_nBytesDone;
}

// Compare's pairs and a whole drive's used space are known at once; anything else is counted
// beside the operation (TakeCount), which spares the time a walk of the items costs first.
// False when the count was cancelled.
bool CSlFileOp::CountFirst(FileOpRequest &request)
{
    const bool atOnce = m_nOperation == FO_COMPARE
        || (!request.aDropped.isEmpty() && IsDriveRoot(request.aDropped.constFirst()));
    m_pProgress->bCounting.store(true);
    if (!atOnce) {
        m_pCount = std::make_unique<CSlFileOpCount>(*this, request, m_pProgress->nCancel);
        return true;
    }
    const int operation = m_nOperation;
    const bool counted = CountItems(request);
    m_pProgress->bCounting.store(false);
    if (!counted || IsCanceled())
        return false;
    m_nOperation = operation;
    CommitPrePass();
    return true;
}

bool CSlFileOp::CountItems(FileOpRequest &request)
{
    m_nOperation = 0;
    return ProcessItems(request);
}

// The count's total once it has arrived; the progress shows it from here on.
void CSlFileOp::TakeCount()
{
    if (!m_pCount || !m_pCount->HasEnded())
        return;
    quint64 bytes = 0;
    quint32 files = 0;
    if (m_pCount->Total(bytes, files)) {
        m_nGrandTotal = bytes;
        m_nGrandFiles = files;
    }
    m_pCount.reset();
    m_pProgress->bCounting.store(false);
}

bool CSlFileOp::ProcessItems(FileOpRequest &request)
{
    if (request.aDropped.isEmpty()) {
        if (request.nOperation == FO_COMPARE || !request.pSourceList)
            return ComparePairs(request);
        CFindFiles &listing = *request.pSourceList;
        AnchorAt(listing.GetPath(), m_strDstFolder);
        return ProcessFolder(listing.GetPath(), m_strDstFolder, &listing);
    }
    return ProcessDropped(request.aDropped);
}

bool CSlFileOp::ProcessDropped(const QStringList &dropped)
{
    const QString &first = dropped.constFirst();
    if (IsCounting() && UseDriveUsage(first))
        return true;
    if (dropped.size() == 1) {
        if (IsDriveRoot(first)) {
            AnchorAt(first, m_strDstFolder);
            return ProcessFolder(first, m_strDstFolder, nullptr);
        }
        return ProcessItem(first);
    }
    const QString folder = ParentFolder(first);
    CFTPFindFiles listing;
    if (!listing.ListFolder(folder, 0, FF_FILES | FF_DIRS))
        listing.Reset();
    bool marked = false;
    for (const QString &path : dropped) {
        const qsizetype index = listing.IsEmpty() ? -1 : listing.FindByFullPath(path);
        if (index < 0) {
            // From another folder (a drop from another program), or gone: on its own.
            ProcessItem(path);
            if (IsCanceled())
                return false;
            continue;
        }
        KeepConfirmedKind(path, listing[index]);
        listing[index].m_dwAttributes |= ATTR_MARK;
        marked = true;
    }
    if (!marked)
        return true;
    AnchorAt(folder, m_strDstFolder);
    return ProcessFolder(folder, m_strDstFolder, &listing);
}

bool CSlFileOp::ProcessItem(const QString &path)
{
    CFTPFindFiles one;
    const CFindData *found = one.FindPath(path, 0);
    // A dropped item that is gone by now is skipped.
    if (!found)
        return true;
    CFindData entry = *found;
    KeepConfirmedKind(path, entry);
    const QString folder = one.GetPath();
    // A move onto the item's own folder has nothing to do (and must not replace the item by
    // itself).
    if ((m_nOperation == FO_MOVE || m_nOperation == FO_RENAME) && folder == m_strDstFolder)
        return true;
    AnchorAt(folder, m_strDstFolder);
    ResetFolderCounters();
    if (entry.IsWalkableDir()) {
        if (IsLeftAlone(path))
            return true;
        QString target;
        if (!m_strDstFolder.isEmpty()) {
            target = JoinPath(false, m_strDstFolder, entry.GetName());
            // A folder copied onto its own folder gets a free copy name, as a file does.
            if (target == path)
                target = FreeFolderName(target);
        }
        if (m_nOperation == FO_RENAME) {
            // Dropped from another file system together with items of this one.
            if (!Platform::IsSameMount(path, m_strDstFolder))
                return MoveFolderByCopy(path, target);
            if (PerformFileOp(FO_RENAME, path, target, nullptr, nullptr))
                return true;
            // The file system refused the rename all the same (two bind mounts, an overlay's
            // lower folder).
            if (m_nLastError == ERROR_NOT_SAME_DEVICE && !IsCanceled())
                return MoveFolderByCopy(path, target);
            // A folder of that name exists there: merge into it entry by entry, each with the
            // usual question before anything is replaced.
            if (m_nLastError != ERROR_ALREADY_EXISTS || IsCanceled())
                return false;
        }
        return ProcessFolder(path, target, nullptr);
    }
    m_nDirFiles = 1;
    m_nDirBytes = entry.m_nFileSize;
    if (m_nOperation == FO_RENAME && !Platform::IsSameMount(path, m_strDstFolder)) {
        m_nOperation = FO_MOVE;
        const bool ok = ProcessEntry(folder, m_strDstFolder, entry, nullptr);
        m_nOperation = FO_RENAME;
        return ok;
    }
    return ProcessEntry(folder, m_strDstFolder, entry, nullptr);
}

bool CSlFileOp::MoveFolderByCopy(const QString &src, const QString &dst)
{
    m_nOperation = FO_MOVE;
    const bool ok = ProcessFolder(src, dst, nullptr);
    m_nOperation = FO_RENAME;
    return ok;
}

bool CSlFileOp::ProcessFolder(const QString &src, const QString &dst, CFindFiles *listing)
{
    if (!IsCounting()) {
        m_pProgress->SetFolders(dst.isEmpty() ? src : src + u" --> "_s + dst);
        m_pProgress->SetFile({});
        m_pProgress->SetOther({});
    }
    CFindFiles *list = listing;
    if (!list) {
        if (!IsConfirmedFolder(src))
            return true;
        while (!ListFolder(src, m_listing)) {
            if (IsCanceled())
                return false;
            if (PromptRetry(src) != IDRETRY) {
                m_bError = true;
                Cancel();
                break;
            }
        }
        if (IsCanceled())
            return false;
        list = &m_listing;
    }

    ResetFolderCounters();
    QStringList folders;
    for (const CFindData &entry : *list) {
        if (listing && !(entry.m_dwAttributes & ATTR_MARK))
            continue;
        if (entry.IsWalkableDir()) {
            folders.append(entry.GetName());
        } else {
            m_nDirBytes += entry.m_nFileSize;
            ++m_nDirFiles;
        }
    }
    const bool makesTarget = m_nOperation == FO_MOVE || m_nOperation == FO_COPY || m_nOperation == FO_RENAME;
    if (makesTarget) {
        // A folder made just now holds no temporary file of a writer that died.
        if (MakeDirs(dst, src))
            m_cleanedFolders.insert(dst);
        Platform::FileIdentity made;
        if (Platform::GetFileIdentity(dst, made))
            m_targetFolders.insert(made);
    }
    if (m_nDirFiles > 0) {
        for (const CFindData &entry : *list) {
            if ((listing && !(entry.m_dwAttributes & ATTR_MARK)) || entry.IsWalkableDir())
                continue;
            ProcessEntry(src, dst, entry, nullptr);
            if (IsCanceled())
                return false;
        }
    }
    if (!listing)
        m_listing.Reset();
    for (const QString &name : std::as_const(folders)) {
        const QString sub = JoinPath(false, src, name);
        if (IsLeftAlone(sub))
            continue;
        ProcessFolder(sub, dst.isEmpty() ? QString() : JoinPath(false, dst, name), nullptr);
        if (IsCanceled())
            return false;
    }
    // The folder gets its source's mode and times once its content is in place.
    if (makesTarget && !dst.isEmpty())
        Platform::CopyFolderState(src, dst, m_src.Anchor(), m_dst.Anchor());
    if (!listing && (m_nOperation == FO_MOVE || m_nOperation == FO_DELETE || m_nOperation == FO_RENAME))
        PerformFileOp(FO_DELETE, src, QString(), nullptr, nullptr);
    return true;
}

bool CSlFileOp::ProcessEntry(const QString &src, const QString &dst, const CFindData &entry,
                             const CFindData *other)
{
    if (!IsCounting()) {
        m_nTransferType = 2;
        m_pProgress->SetFile(entry.GetRelName(false));
        if (other)
            m_pProgress->SetOther(other->GetRelName(false));
        Progress(0);
        // What a browser killed in the middle of a copy left here, as the copy tool removes it.
        if ((m_nOperation == FO_COPY || m_nOperation == FO_MOVE) && !m_cleanedFolders.contains(dst)) {
            m_cleanedFolders.insert(dst);
            Platform::RemoveStaleTemporaries(dst, m_dst.Anchor());
        }
        if (!AgreesToReplace(src, dst, entry))
            return false;
        // A name just found free is not looked up again; the commit still never replaces
        // what may have appeared there since.
        m_bTargetListed = m_bTargetMissing;
        const bool done = PerformFileOp(m_nOperation, src, dst, &entry, other);
        m_bTargetListed = false;
        if (!done)
            return false;
    }
    m_nDirBytesDone += entry.m_nFileSize;
    ++m_nDirFilesDone;
    m_nBytesDone += entry.m_nFileSize;
    ++m_nFilesDone;
    if (m_nClusterSize)
        m_nAllocDone += RoundToClusters(entry.m_nFileSize, m_nClusterSize);
    if (!IsCounting())
        TakeCount();
    Progress(0);
    return true;
}

bool CSlFileOp::AgreesToReplace(const QString &src, const QString &dst, const CFindData &entry)
{
    // A copy replaces its target whole (fail-safe, under a temporary name), so the question the
    // shared layer asks for a rename onto an existing file is asked here first: a drop never
    // overwrites without consent.
    m_bTargetMissing = false;
    if (m_nOperation != FO_COPY && m_nOperation != FO_MOVE)
        return true;
    const QString name = entry.GetRelName(false);
    const QString srcPath = JoinPath(false, src, name);
    const QString dstPath = JoinPath(false, dst, name);
    if (srcPath == dstPath)
        return true;
    if (Platform::GetFileAttributes(dstPath, m_dst.Anchor()) == INVALID_FILE_ATTRIBUTES) {
        m_bTargetMissing = Platform::GetLastError() == ERROR_FILE_NOT_FOUND;
        return true;
    }
    if (m_nToAll & TOALL_REPLACE)
        return true;
    m_nLastError = ERROR_ALREADY_EXISTS;
    switch (ErrorPrompt(name, IDS_PROMPT_EXISTS, dstPath)) {
    case IDYES:
        return true;
    case ID_TOALL:
        m_nToAll |= TOALL_REPLACE;
        return true;
    case IDCANCEL:
        Cancel();
        return false;
    default:
        return false;
    }
}

bool CSlFileOp::ComparePairs(FileOpRequest &request)
{
    m_pProgress->SetFolders(m_strSrcFolder + u" --> "_s + m_strDstFolder);
    ResetFolderCounters();
    for (const FindDataPair &pair : request.aPairs) {
        ++m_nDirFiles;
        m_nDirBytes += pair.m_pSurvivor->m_nFileSize;
    }
    for (FindDataPair &pair : request.aPairs) {
        m_bCandidateDiffers = false;
        if (!ProcessEntry(m_strSrcFolder, m_strSrcFolder, *pair.m_pSurvivor, pair.m_pCandidate))
            return false;
        pair.m_bDiffers = m_bCandidateDiffers;
    }
    return true;
}

bool CSlFileOp::ListFolder(const QString &src, CFindFiles &listing)
{
    listing.Reset();
    return listing.ListFolder(src, 0, FF_FILES | FF_DIRS, &m_pProgress->nCancel);
}

void CSlFileOp::AnchorAt(const QString &srcFolder, const QString &dstFolder)
{
    // Below these folders nothing is reached through a link, even one swapped in meanwhile.
    m_src.SetRoot(srcFolder);
    if (dstFolder.isEmpty())
        m_dst.ClearRoot();
    else
        m_dst.SetRoot(dstFolder);
    m_listing.m_pAnchor = m_src.Anchor();
}

QString CSlFileOp::IntoItselfByIdentity(const QStringList &dropped)
{
    // Through a link or a bind mount the target's path does not show that it lies inside.
    for (const QString &item : dropped) {
        const quint32 attributes = Platform::GetFileAttributes(item);
        Platform::FileIdentity identity;
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
            && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && Platform::GetFileIdentity(item, identity)
            && Platform::IsAtOrBelowFolder(m_strDstFolder, identity))
            return item;
    }
    return {};
}

void CSlFileOp::KeepConfirmedKind(const QString &path, CFindData &entry) const
{
    if (m_nOperation != FO_DELETE)
        return;
    const auto confirmed = m_confirmedKinds.constFind(path);
    if (confirmed == m_confirmedKinds.cend())
        return;
    // A file swapped for a folder is then refused by the file deletion (unlink, never rmdir).
    constexpr quint32 kind = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    entry.m_dwAttributes = (entry.m_dwAttributes & ~kind) | (*confirmed & kind);
}

bool CSlFileOp::TrashItems(const QStringList &dropped)
{
    for (const QString &path : dropped) {
        if (!TrashItem(path) || IsCanceled())
            return false;
    }
    return true;
}

bool CSlFileOp::TrashItem(const QString &path)
{
    CFTPFindFiles one;
    const CFindData *found = one.FindPath(path, 0);
    if (!found)
        return true; // gone meanwhile
    const QString folder = one.GetPath();
    AnchorAt(folder, {});
    if (!IsAsConfirmed(path, *found))
        return true;
    // Folder sizes: what goes is counted first, and kept only when it went.
    const quint64 allocBefore = m_nAllocDone;
    const quint64 bytesBefore = m_nBytesDone;
    if (m_nClusterSize) {
        m_nOperation = 0;
        ProcessItem(path);
        m_nOperation = FO_TRASH;
        AnchorAt(folder, {});
    }
    m_pProgress->SetFile(found->GetName());
    if (PerformFileOp(FO_TRASH, folder, {}, found, nullptr))
        return true;
    m_nAllocDone = allocBefore;
    m_nBytesDone = bytesBefore;
    return !IsCanceled();
}

// The item is still what the user agreed to: of the kind listed, and a folder the same folder.
bool CSlFileOp::IsAsConfirmed(const QString &path, const CFindData &entry)
{
    const auto confirmed = m_confirmedKinds.constFind(path);
    if (confirmed == m_confirmedKinds.cend())
        return true;
    constexpr quint32 kind = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if ((entry.m_dwAttributes & kind) == (*confirmed & kind))
        return IsConfirmedFolder(path);
    m_bError = true;
    m_pPrompt->ShowMessage(m_strOpName, FormatPrintf(LoadSlFileOpString(IDS_SL_REPLACED_LEFT), {path}));
    return false;
}

bool CSlFileOp::IsConfirmedFolder(const QString &folder)
{
    const auto confirmed = m_confirmedFolders.constFind(folder);
    if ((m_nOperation != FO_DELETE && m_nOperation != FO_TRASH) || confirmed == m_confirmedFolders.cend())
        return true;
    // The anchor keeps the folder it reaches here open, and the listing reads that one.
    Platform::FileIdentity identity;
    if (Platform::GetFolderIdentityAt(m_src.Anchor(), folder, identity) && identity == *confirmed)
        return true;
    m_bError = true;
    m_pPrompt->ShowMessage(m_strOpName, FormatPrintf(LoadSlFileOpString(IDS_SL_REPLACED_LEFT), {folder}));
    return false;
}

bool CSlFileOp::IsLeftAlone(const QString &folder)
{
    Platform::FileIdentity identity;
    // A folder this operation made (the target reached through a bind mount of the source):
    // entering it would copy the copy until the disk is full.
    if (!m_targetFolders.isEmpty() && Platform::GetFileIdentity(folder, identity)
        && m_targetFolders.contains(identity))
        return true;
    const bool removes = m_nOperation == FO_DELETE || m_nOperation == FO_MOVE || m_nOperation == FO_RENAME;
    if (!removes || !Platform::IsMountRoot(folder))
        return false;
    // Another file system mounted here is not part of what was chosen (as rm --one-file-system).
    m_bError = true;
    m_pPrompt->ShowMessage(m_strOpName, FormatPrintf(LoadSlFileOpString(IDS_SL_MOUNT_LEFT), {folder}));
    return true;
}

// A copy beside its original reads as one: "note (copy).txt", as desktop file managers name it.
QString CSlFileOp::CopyName(const QString &dstPath, quint32 n) const
{
    return CopyOfName(dstPath, n, false);
}

QString CSlFileOp::FreeFolderName(const QString &path)
{
    for (quint32 n = 1;; ++n) {
        const QString candidate = CopyOfName(path, n, true);
        if (Platform::GetFileAttributes(candidate) == INVALID_FILE_ATTRIBUTES)
            return candidate;
    }
}
