// SPDX-License-Identifier: GPL-3.0-or-later
// The guard against a Sync that would empty its mirror: a source that is an empty mount point
// or a folder emptied by mistake.
#include "ferrow/engine/FwFind.h"

#include "common/PromptHandler.h"
#include "common/platform/FileSystem.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/FwStrings.h"
#include "ferrow/engine/RunWindow.h"

namespace {
constexpr quint64 GUARD_MIN_FILES = 100;
} // namespace

// Counting pass of a Sync, once the folder's two listings are in.
void CFwFind::CountForGuard(const QString &rel)
{
    for (const CFwEntry &t : std::as_const(m_dstEntries)) {
        if (!t.IsWalkableDir())
            ++m_nTargetFiles;
    }
    if (rel.isEmpty()) {
        // Without Subdirectories the source's folders are not listed: its root may only seem
        // empty.
        m_bSourceRootEmpty = (m_pInfo->m_nOptions & OPT_SUBDIRS) && m_srcEntries.IsEmpty() && m_aDroppedNames.isEmpty();
        m_bTargetRootFilled = !m_dstEntries.IsEmpty();
    }
}

bool CFwFind::GuardsRemovals() const
{
    return m_pInfo->m_nOpMode == OP_SYNC && FwSettings().m_nSyncGuard != 0 && m_nRunMode != Listing;
}

void CFwFind::GuardRemovals()
{
    if (!GuardsRemovals())
        return;
    const quint32 percent = FwSettings().m_nSyncGuard;
    const quint64 removals = quint64(m_nCount);
    const bool emptySource = m_bSourceRootEmpty && m_bTargetRootFilled;
    const bool most = removals >= GUARD_MIN_FILES && removals * 100 > m_nTargetFiles * percent;
    if (!emptySource && !most)
        return;
    const QStringList counts{QString::number(removals), QString::number(m_nTargetFiles)};
    const QString question = FormatFwString(emptySource ? IDS_GUARD_EMPTY_SOURCE : IDS_GUARD_MOST, counts);
    if (GetPromptHandler()->ConfirmYesNo(LoadFwString(IDS_APP_NAME), question))
        return;
    m_bKeepTargetOnly = true;
    m_bError = true;
    m_aPendingLines.append(FormatFwString(IDS_GUARD_KEPT, counts));
}

// The end of a Sync that ran without a counting pass: the files of the target-only folders are
// counted, the guard decides, and only then is anything removed.
void CFwFind::RemoveDeferred()
{
    CountDeferred();
    if (IsCanceled())
        return;
    GuardRemovals();
    WritePendingLines();
    m_nCount = 0; // from here on: the removals made
    const std::vector<DeferredRemovals> deferred = std::move(m_aDeferred);
    m_aDeferred.clear();
    if (m_bKeepTargetOnly)
        return;
    for (const DeferredRemovals &folder : deferred) {
        m_pLogDlg->SetFolderText(folder.dstDir, QString());
        FolderReport report{folder.dstDir, folder.dstDir};
        for (const CFindData &entry : folder.files) {
            RemoveTargetFile(report, entry);
            if (IsCanceled())
                return;
        }
        for (const QString &subRel : folder.subRels) {
            RemoveTargetFolder(subRel);
            if (IsCanceled())
                return;
        }
        // The removals changed the folder's write time, which the walk had already set.
        if (folder.bSubFolder)
            Platform::CopyFolderState(folder.srcDir, folder.dstDir, m_src.Anchor(), m_dst.Anchor());
    }
}

// Removals into m_nCount, and the files of target-only folders into the target's count.
void CFwFind::CountDeferred()
{
    m_nCount = 0;
    m_bCounting = true;
    for (const DeferredRemovals &folder : std::as_const(m_aDeferred)) {
        m_nCount += int(folder.files.size());
        for (const QString &subRel : folder.subRels) {
            RemoveTargetFolder(subRel);
            if (IsCanceled())
                break;
        }
    }
    m_bCounting = false;
}
