// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwFind.h"

#include "common/PathText.h"
#include "common/PromptHandler.h"
#include "common/platform/FileSystem.h"
#include "common/platform/TempName.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwStrings.h"
#include "ferrow/engine/RunWindow.h"
#include "ferrow/engine/TargetLister.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

constexpr quint16 ERROR_REMOTE_EXTENDED = 12003;

// The root itself for an empty sub-path.
QString SubDir(const QString &root, const QString &rel)
{
    return rel.isEmpty() ? root : JoinPath(false, root, rel);
}

QString SubRel(const QString &rel, const QString &name)
{
    return rel.isEmpty() ? name : rel + u'/' + name;
}

// Whether the target folder is listed and paired with the source folder.
bool PairsWithTarget(int op, quint32 options)
{
    switch (op) {
    case OP_COPY:
    case OP_MOVE:
        return options & (OPT_NO_OVERWRITE | OPT_OVERWRITE_ONLY);
    case OP_GATHER:
        // With No Overwrite, files the target root already holds are left alone.
        return options & OPT_NO_OVERWRITE;
    default:
        return true;
    }
}

} // namespace

void CFwFind::Run()
{
    WalkRoots();
    if (m_bDeferRemovals && !m_bCounting && !IsCanceled())
        RemoveDeferred();
}

void CFwFind::WalkRoots()
{
    if (!(m_nMaskFlags & MF_INCL_PATHS)) {
        ProcessFolder(QString());
        return;
    }
    if (!(m_nMaskFlags & MF_SKIP_ROOT_FILES)) {
        // The root's own files only; the sheet gets its options back on every path.
        const quint32 options = m_pInfo->m_nOptions;
        const auto restore = qScopeGuard([this, options] { m_pInfo->m_nOptions = options; });
        m_pInfo->m_nOptions &= ~OPT_SUBDIRS;
        ProcessFolder(QString());
    }
    for (const QString &path : std::as_const(m_aInclPaths)) {
        if (IsCanceled())
            return;
        if (m_bHasTarget && IsSkippedSubFolder(path, QStringView(path).mid(path.lastIndexOf(u'/') + 1)))
            continue;
        ProcessFolder(path);
    }
}

void CFwFind::ProcessFolder(const QString &rel)
{
    const int op = m_pInfo->m_nOpMode;
    const quint32 options = m_pInfo->m_nOptions;
    const QString srcDir = SubDir(m_strSrcRoot, rel);
    QString dstDir;
    if (m_bHasTarget)
        dstDir = op == OP_GATHER ? m_strDstRoot : SubDir(m_strDstRoot, rel);
    const bool pair = m_bHasTarget && PairsWithTarget(op, options);

    m_pLogDlg->SetFolderText(srcDir, dstDir);
    // Both folders are read at the same time: the target on the lister's thread.
    const bool aside = pair && StartTargetListing(dstDir);
    if (!ListSource(srcDir) || IsCanceled()) {
        if (aside)
            m_pLister->Wait();
        return;
    }
    bool targetExists = pair;
    if (pair && !ListTarget(dstDir, targetExists, aside))
        return;
    // A missing target folder pairs with nothing: every file is new there, but Sync's masks
    // and Overwrite only still apply.
    if (!targetExists)
        m_dstList.Reset();
    m_bTargetListed = pair;
    if ((m_bCounting || m_bDeferRemovals) && op == OP_SYNC)
        CountForGuard(rel);
    // Reports follow name order, not the order the file system lists in.
    m_srcEntries.SortByName();
    if (pair) {
        m_dstEntries.SortByName();
        PairEntries();
    }

    ResetFolderCounters();
    const bool skipFiles = rel.isEmpty() && (m_nMaskFlags & MF_SKIP_ROOT_FILES);
    QStringList subDirs;
    for (const CFwEntry &s : std::as_const(m_srcEntries)) {
        if (s.IsWalkableDir()) {
            if (op == OP_COMPARE && !(s.m_dwAttributes & ATTR_MARK))
                continue;
            QString name = m_srcEntries.GetName(s);
            if (!m_bHasTarget || !IsSkippedSubFolder(SubRel(rel, name), name))
                subDirs.append(std::move(name));
        } else if (IsSelectedFile(s, pair, skipFiles)) {
            m_nDirBytes += s.m_nFileSize;
            ++m_nDirFiles;
        }
    }

    FolderReport report{srcDir, dstDir};
    if (!HandleFiles(report, pair, skipFiles))
        return;
    QStringList removeDirs;
    if (op == OP_SYNC && pair)
        ListSyncRemovals(report, rel, removeDirs);
    if (op == OP_COMPARE && !m_bCounting)
        ListOneSideEntries(report);

    // Only the pending names of each level are held while the walk descends.
    Reset();
    m_dstList.Reset();
    WalkSubFolders(rel, subDirs);
    if (IsCanceled())
        return;
    for (const QString &name : std::as_const(removeDirs)) {
        RemoveTargetFolder(SubRel(rel, name));
        if (IsCanceled())
            return;
    }
}

bool CFwFind::ListSource(const QString &srcDir)
{
    const quint32 flags = FF_FILES | ((m_pInfo->m_nOptions & OPT_SUBDIRS) ? FF_DIRS : 0);
    for (;;) {
        m_aDroppedNames.clear();
        if (ListFolder(srcDir, m_src.m_hConnect, flags, &m_pLogDlg->m_nCancel))
            return true;
        const quint16 error = quint16(Platform::GetLastError());
        // A folder swapped for a link while the run goes on: this folder fails, not the run.
        if (error == ERROR_CANT_RESOLVE_FILENAME) {
            FolderError(srcDir, error);
            return false;
        }
        if (PromptRetry(srcDir) != IDRETRY) {
            StopAtListing(srcDir, error);
            return false;
        }
    }
}

quint32 CFwFind::TargetListFlags() const
{
    const int op = m_pInfo->m_nOpMode;
    quint32 flags = op == OP_SYNC ? (FF_FILES | FF_DIRS) : FF_FILES;
    // Compare lists target folders only when the source's are listed too: otherwise every
    // target folder would be reported as one the source lacks.
    if (op == OP_COMPARE && (m_pInfo->m_nOptions & OPT_SUBDIRS))
        flags |= FF_DIRS;
    return flags;
}

bool CFwFind::StartTargetListing(const QString &dstDir)
{
    if (m_src.m_hConnect || m_dst.m_hConnect)
        return false;
    if (!m_pLister)
        m_pLister = std::make_unique<CTargetLister>();
    m_pLister->Start(m_dstList, dstDir, m_dst.m_hConnect, TargetListFlags(), &m_pLogDlg->m_nCancel);
    return true;
}

bool CFwFind::ListTarget(const QString &dstDir, bool &pair, bool aside)
{
    const int op = m_pInfo->m_nOpMode;
    const quint32 flags = TargetListFlags();
    bool listed = aside ? m_pLister->Wait() : m_dstList.ListFolder(dstDir, m_dst.m_hConnect, flags, &m_pLogDlg->m_nCancel);
    for (; !listed; listed = m_dstList.ListFolder(dstDir, m_dst.m_hConnect, flags, &m_pLogDlg->m_nCancel)) {
        const quint16 error = quint16(Platform::GetLastError());
        if (error == ERROR_PATH_NOT_FOUND || error == ERROR_REMOTE_EXTENDED) {
            // A missing target folder: every file is new, and Compare skips the folder.
            if (op == OP_COMPARE)
                return false;
            pair = false;
            break;
        }
        if (error == ERROR_CANT_RESOLVE_FILENAME) {
            FolderError(dstDir, error);
            return false;
        }
        if (PromptRetry(dstDir) != IDRETRY) {
            StopAtListing(dstDir, error);
            return false;
        }
    }
    if (pair && m_nRunMode != Listing && !m_bCounting && op != OP_COMPARE)
        RemoveStaleTemporaries(dstDir);
    return !IsCanceled();
}

// What a run killed in the middle of a copy left behind: its temporary files. A Listing and a
// Compare change nothing, so they leave them too.
void CFwFind::RemoveStaleTemporaries(const QString &dstDir)
{
    CFwNameBuffer buffer;
    for (CFwEntry &t : m_dstEntries) {
        if (!t.IsDirectory() && Platform::IsStaleTempName(m_dstEntries.GetNameView(t, buffer))
            && m_dst.DeleteListedFile(JoinPath(false, dstDir, m_dstEntries.GetName(t)), t.m_dwAttributes))
            t.m_dwAttributes |= ATTR_MARK; // gone: nothing to pair with or to remove
    }
}

// A folder that cannot be listed ends the run; the log says why before "*** Canceled" does.
void CFwFind::StopAtListing(const QString &folder, quint32 error)
{
    FolderError(folder, error);
    LogOrKeep(u"  "_s + GetErrorText(error));
    Cancel();
}

// A folder the run cannot enter safely: one line with the error, and the run goes on.
void CFwFind::FolderError(const QString &folder, quint32 error)
{
    m_nLastError = quint16(error);
    m_bError = true;
    LogOrKeep(folder + FormatFwString(IDS_ERROR_NOTE, {QString::number(m_nLastError)}));
    ShowSilentErrors();
}

// Errors answered without a dialog (Ignore Error) become visible: the log opens.
void CFwFind::ShowSilentErrors()
{
    if (m_bError && m_bIgnoreErrors && !m_pLogDlg->m_bLogOpen && m_nRunMode != Batch)
        m_pLogDlg->ShowLog(true);
}

// The counting pass writes no lines; what it must say waits for the header.
void CFwFind::LogOrKeep(const QString &line)
{
    if (m_bCounting)
        m_aPendingLines.append(line);
    else
        Log(line);
}

void CFwFind::WritePendingLines()
{
    for (const QString &line : std::as_const(m_aPendingLines))
        Log(line);
    m_aPendingLines.clear();
}

bool CFwFind::IsSelectedFile(const CFwEntry &entry, bool pair, bool skipFiles) const
{
    return !entry.IsWalkableDir() && !skipFiles && (!pair || (entry.m_dwAttributes & ATTR_MARK));
}

// The target root inside the source tree is never walked as source, and a sub-folder whose
// target twin is the source root itself is never written into.
bool CFwFind::IsSkippedSubFolder(const QString &subRel, QStringView name)
{
    if (!m_strTargetInSource.isEmpty() && subRel == m_strTargetInSource)
        return true;
    if (!m_strSourceInTarget.isEmpty() && m_pInfo->m_nOpMode != OP_GATHER && subRel == m_strSourceInTarget)
        return true;
    // The same folder under another name (a bind mount, a path through a link): compared by
    // inode, but only when the names could match.
    return !m_strDstRootName.isEmpty() && name == m_strDstRootName
        && Platform::IsSameFile(SubDir(m_strSrcRoot, subRel), m_strDstRoot, m_src.Anchor());
}

// Returns false when the run was cancelled.
bool CFwFind::HandleFiles(FolderReport &report, bool pair, bool skipFiles)
{
    if (m_nDirFiles == 0)
        return true;
    const int op = m_pInfo->m_nOpMode;
    const bool acts = m_nRunMode != Listing && op != OP_FIND;
    for (qsizetype i = 0; i < m_srcEntries.GetCount(); ++i) {
        const CFwEntry &s = m_srcEntries.GetAt(i);
        if (!IsSelectedFile(s, pair, skipFiles))
            continue;
        m_nTransferType = 2;
        if (!m_bCounting) {
            bool ok = true;
            m_strNote.clear();
            if (m_bRemoving && !acts)
                m_strNote = u" ... Removed"_s; // the preview of a target-only folder's files
            if (acts) {
                const CFindData src = m_srcEntries.ToFindData(s);
                m_pLogDlg->SetItemText(src.GetName());
                Progress(0);
                ok = RunListedFileOp(op, report, src, pair ? m_aPartner[size_t(i)] : -1);
            }
            if (IsCanceled())
                return false;
            if (m_bListAll || !ok || !m_strNote.isEmpty()) {
                if (!ok)
                    m_strNote = FormatFwString(IDS_ERROR_NOTE, {QString::number(m_nLastError)});
                WriteHeaderOnce(report, false);
                Log(FileLine(m_srcEntries.GetName(s)));
            }
            if (!ok)
                continue;
        }
        if (m_bRemoving) {
            ++m_nCount;
            if (m_bCounting)
                ++m_nTargetFiles;
        } else {
            const quint64 size = s.m_nFileSize;
            m_nDirBytesDone += size;
            ++m_nDirFilesDone;
            m_nBytesDone += size;
            if (m_nClusterSize)
                m_nAllocDone += (size + m_nClusterSize - 1) / m_nClusterSize * m_nClusterSize;
            ++m_nFilesDone;
        }
        if (acts)
            Progress(0);
    }
    return true;
}

// Sync: target entries without a source twin. Files are removed (or, in a Listing run, only
// reported); folders are remembered for their removal after the sub-folders were walked.
void CFwFind::ListSyncRemovals(FolderReport &report, const QString &rel, QStringList &removeDirs)
{
    const bool subDirs = m_pInfo->m_nOptions & OPT_SUBDIRS;
    if (m_bKeepTargetOnly)
        return; // the user kept them, or nobody was there to agree
    if (m_bDeferRemovals) {
        DeferRemovals(report, rel);
        return;
    }
    for (const CFwEntry &t : std::as_const(m_dstEntries)) {
        if (t.m_dwAttributes & ATTR_MARK)
            continue;
        const QString name = m_dstEntries.GetName(t);
        // Whatever holds the source root, or lies inside it, is not the target's to lose.
        if (!m_strSourceInTarget.isEmpty() && ContainsSourceRoot(SubRel(rel, name)))
            continue;
        // The counting pass counts the files a removed folder holds, for the removal guard.
        if (m_bCounting && !(t.IsWalkableDir() && subDirs)) {
            ++m_nCount;
            continue;
        }
        // A Listing walks them too: it previews every removal Execute would make.
        if (t.IsWalkableDir()) {
            if (subDirs)
                removeDirs.append(name);
            continue;
        }
        RemoveTargetFile(report, m_dstEntries.ToFindData(t));
        if (IsCanceled())
            return;
    }
}

void CFwFind::RemoveTargetFile(FolderReport &report, const CFindData &entry)
{
    if (m_nRunMode != Listing && !RunFileOp(OP_DELETE, QString(), report.dstDir, &entry, nullptr))
        return;
    // The folder line goes just before the first line that follows it.
    WriteHeaderOnce(report, true);
    QString line = u"  "_s;
    line += entry.GetNameView();
    line += u" ... Removed"_s;
    Log(line);
    ++m_nCount;
}

// Keeps this folder's target-only entries for RemoveDeferred.
void CFwFind::DeferRemovals(const FolderReport &report, const QString &rel)
{
    const bool subDirs = m_pInfo->m_nOptions & OPT_SUBDIRS;
    DeferredRemovals removals{report.srcDir, report.dstDir, !rel.isEmpty(), {}, {}};
    for (const CFwEntry &t : std::as_const(m_dstEntries)) {
        if (t.m_dwAttributes & ATTR_MARK)
            continue;
        const QString subRel = SubRel(rel, m_dstEntries.GetName(t));
        if (!m_strSourceInTarget.isEmpty() && ContainsSourceRoot(subRel))
            continue;
        if (!t.IsWalkableDir())
            removals.files.push_back(m_dstEntries.ToFindData(t));
        else if (subDirs)
            removals.subRels.append(subRel);
    }
    if (!removals.files.empty() || !removals.subRels.isEmpty())
        m_aDeferred.push_back(std::move(removals));
}

// targetRel is the source root, an ancestor of it or lies inside it.
bool CFwFind::ContainsSourceRoot(const QString &targetRel) const
{
    const QString &source = m_strSourceInTarget;
    if (targetRel == source)
        return true;
    if (source.startsWith(targetRel) && source.at(targetRel.size()) == u'/')
        return true;
    return targetRel.startsWith(source) && targetRel.at(source.size()) == u'/';
}

void CFwFind::WalkSubFolders(const QString &rel, const QStringList &subDirs)
{
    const int op = m_pInfo->m_nOpMode;
    for (const QString &name : subDirs) {
        if (!MatchMasks(name, MF_INCL_DIRS))
            continue;
        const QString subRel = SubRel(rel, name);
        if (!MatchMasks(subRel, MF_INCL_PATHS))
            continue;
        if (m_bCounting) {
            ProcessFolder(subRel);
            if (IsCanceled())
                return;
            continue;
        }
        const QString srcSub = SubDir(m_strSrcRoot, subRel);
        const QString dstSub = SubDir(m_strDstRoot, subRel);
        if (m_nMoveFlags & MOVE_TREES) {
            if (RunFileOp(OP_MOVE, srcSub, dstSub, nullptr, nullptr)) {
                ++m_nCount;
                continue;
            }
            // From here on every folder is moved file by file.
            m_nMoveFlags &= ~MOVE_TREES;
        }
        if (IsCanceled())
            return;
        const bool writes = m_nRunMode != Listing && m_bHasTarget && op != OP_COMPARE && op != OP_GATHER;
        if (writes && !PrepareTargetFolder(dstSub))
            continue;
        // Private until it is filled; it gets its source's mode below.
        if (m_nRunMode != Listing && (op == OP_COPY || op == OP_SYNC))
            m_dst.CreateDir(dstSub, 0700); // an existing folder is fine
        ProcessFolder(subRel);
        if (IsCanceled())
            return;
        // After its content, so the times stay and a read-only folder could still be filled.
        if (writes)
            Platform::CopyFolderState(srcSub, dstSub, m_src.Anchor(), m_dst.Anchor());
        if (m_nRunMode != Listing && !(m_nMaskFlags & (MF_INCL_FILES | MF_EXCL_FILES))
            && (op == OP_MOVE || op == OP_DELETE))
            RunFileOp(OP_DELETE, srcSub, QString(), nullptr, nullptr); // stays when not empty
        if (IsCanceled())
            return;
    }
}

// Sync: empties a target-only folder by a nested Delete of its sub-tree (the hidden, Modified
// After and By Size rules still apply, the masks do not), then removes the folder itself.
void CFwFind::RemoveTargetFolder(const QString &subRel)
{
    CFwInfo *const sheet = m_pInfo;
    const bool listAll = m_bListAll;
    const quint32 maskFlags = m_nMaskFlags;
    const quint32 filesDone = m_nFilesDone;
    // The filters keep their own values: a default sheet would turn "smaller than" into
    // "larger than" and let every file pass the time filter.
    CFwInfo deleteSheet;
    deleteSheet.m_nOpMode = OP_DELETE;
    deleteSheet.m_nOptions = sheet->m_nOptions;
    deleteSheet.m_ftModifiedAfter = sheet->m_ftModifiedAfter;
    deleteSheet.m_nBySize = sheet->m_nBySize;
    deleteSheet.m_nBySizeMode = sheet->m_nBySizeMode;
    {
        m_pInfo = &deleteSheet;
        m_bHasTarget = false;
        m_bListAll = m_nRunMode == Listing;
        m_nMaskFlags = 0;
        m_bRemoving = true;
        std::swap(m_strSrcRoot, m_strDstRoot);
        m_src.SwapWith(m_dst);
        const auto restore = qScopeGuard([&] {
            m_bHasTarget = true;
            std::swap(m_strSrcRoot, m_strDstRoot);
            m_src.SwapWith(m_dst);
            m_pInfo = sheet;
            m_bListAll = listAll;
            m_nMaskFlags = maskFlags;
            m_nFilesDone = filesDone;
            m_bRemoving = false;
        });
        ProcessFolder(subRel);
    }
    if (IsCanceled() || m_bCounting)
        return;
    const QString dst = SubDir(m_strDstRoot, subRel);
    // A folder that keeps entries (filtered, or failed) stays, and is not reported as removed.
    if (m_nRunMode == Listing
        || (RunFileOp(OP_DELETE, dst, QString(), nullptr, nullptr) && m_dst.GetAttributes(dst) == INVALID_FILE_ATTRIBUTES))
        Log(u"  "_s + dst + u" ... Removed"_s);
}

// A target sub-folder that is a link or a file where the source has a folder is an error of
// that folder and is never entered; a read-only one gets owner write while it is filled.
bool CFwFind::PrepareTargetFolder(const QString &dstSub)
{
    const quint32 attributes = m_dst.GetAttributes(dstSub);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true; // made when a file needs it
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        FolderError(dstSub, ERROR_CANT_RESOLVE_FILENAME);
        return false;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        FolderError(dstSub, ERROR_ALREADY_EXISTS);
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_READONLY)
        m_dst.SetAttributes(dstSub, attributes & ~FILE_ATTRIBUTE_READONLY);
    return true;
}

// A file of the source listing with its target twin (partner, or -1) from the target listing.
bool CFwFind::RunListedFileOp(int operation, const FolderReport &report, const CFindData &src, qint32 partner)
{
    if (partner < 0)
        return RunFileOp(operation, report.srcDir, report.dstDir, &src, nullptr) != 0;
    const CFindData dst = m_dstEntries.ToFindData(m_dstEntries.GetAt(partner));
    return RunFileOp(operation, report.srcDir, report.dstDir, &src, &dst) != 0;
}

int CFwFind::RunFileOp(int operation, const QString &srcDir, const QString &dstDir,
                       const CFindData *srcEntry, const CFindData *dstEntry)
{
    int kind = FO_COPY;
    switch (operation) {
    case OP_MOVE:
        kind = (m_nMoveFlags & MOVE_BY_RENAME) ? FO_RENAME : FO_MOVE;
        break;
    case OP_DELETE:
        kind = FO_DELETE;
        break;
    case OP_COMPARE:
        kind = FO_COMPARE;
        break;
    default:
        break;
    }
    const quint32 refusedBefore = m_nAttributesRefused;
    const int result = PerformFileOp(kind, srcDir, dstDir, srcEntry, dstEntry);
    // The first copy whose extended attributes the target refused says so; the data is there.
    if (refusedBefore == 0 && m_nAttributesRefused != 0)
        m_strNote += FormatFwString(IDS_ATTRIBUTES_NOT_KEPT, {GetErrorText(m_nAttributesError)});
    ShowSilentErrors();
    return result;
}

void CFwFind::WriteHeaderOnce(FolderReport &report, bool target)
{
    if (report.bHeaderWritten)
        return;
    report.bHeaderWritten = true;
    Log(target ? report.dstDir : report.srcDir);
}

QString CFwFind::FileLine(QStringView name) const
{
    QString line;
    line.reserve(2 + name.size() + m_strMarker.size() + m_strNote.size());
    line += u"  "_s;
    line += name;
    line += m_strMarker;
    line += m_strNote;
    return line;
}
