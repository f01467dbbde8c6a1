// SPDX-License-Identifier: GPL-3.0-or-later
// The list view's folder sizes (Tree Size), the Stop command and the stoppable status.
#include "scanlet/list/SlListView.h"

#include "common/PathText.h"
#include "common/PrintfText.h"
#include "common/platform/FileSystem.h"
#include "scanlet/list/ListHost.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/sizes/SlExpandListing.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlStrings.h"
#include "scanlet/sizes/TreeSizeCalc.h"

#include <QTimer>
#include <thread>

namespace {

constexpr int STOPPABLE_STATUS_MS = 150;

} // namespace

ListKind CSlListView::ListKindFor(const QString &folder) const
{
    if (m_bExpandSubfolders)
        return LK_EXPANDED;
    if (m_pTreeSize && m_pTreeSize->FindNode(folder))
        return LK_FILES_WITH_USE;
    return LK_FILES;
}

void CSlListView::ApplyFolderSizes(SlListResult &result)
{
    // Kind 1: a folder found in the tree shows its data bytes in KB as its size. The worker's
    // listing is this view's alone until the model takes it.
    m_nFolderKB = 0;
    if (!m_pTreeSize || !result.pList)
        return;
    auto &list = const_cast<CSlFindFiles &>(*result.pList);
    bool any = false;
    for (qsizetype i = 0; i < list.GetCount(); ++i) {
        CFindData &entry = list[i];
        if (!entry.IsDirectory())
            continue;
        if (entry.IsLink()) {
            entry.m_nFileSize = 0; // shown as a folder, but never part of the tree
            continue;
        }
        const CTreeNode *node = m_pTreeSize->FindNode(list.GetFullPath(i));
        entry.m_nFileSize = node ? node->DataKB() : 0;
        m_nFolderKB += entry.m_nFileSize;
        any = true;
    }
    if (any && result.nSortColumnKey == CK_USE) {
        const SlUseValues use = UseValuesOf(list);
        result.aOrder = SortRows(list, result.nSortColumnKey, result.bDirection, &use);
    } else if (any && GetColumnInfo(result.nSortColumnKey).nSortKey == SORT_SIZE) {
        result.aOrder = SortRows(list, result.nSortColumnKey, result.bDirection);
    }
    m_pModel->SetUseText([this](qint64 entryIndex) { return UseTextOf(entryIndex); });
}

QString CSlListView::UseTextOf(qint64 entryIndex) const
{
    const auto &list = m_pModel->g_fileList;
    if (!m_pTreeSize || !list || m_nKind != LK_FILES_WITH_USE)
        return {};
    const CTreeNode *node = m_pTreeSize->FindNode(list->GetFullPath(entryIndex));
    return node ? node->UseText() : QString();
}

// The percentages UseTextOf shows, for sorting by them.
SlUseValues CSlListView::UseValuesOf(const CFindFiles &list) const
{
    SlUseValues use(size_t(list.GetCount()), -1);
    if (!m_pTreeSize)
        return use;
    for (qsizetype i = 0; i < list.GetCount(); ++i) {
        const CFindData &entry = list.GetAt(i);
        if (!entry.IsDirectory() || entry.IsLink())
            continue;
        const CTreeNode *node = m_pTreeSize->FindNode(list.GetFullPath(i));
        if (node && node->nAllocated)
            use[size_t(i)] = qint32(std::min<quint64>(node->nData * 100 / node->nAllocated, INT32_MAX));
    }
    return use;
}

bool CSlListView::IsTreeSizeRunning() const
{
    return m_pTreeCalc && m_pTreeCalc->IsRunning();
}

void CSlListView::TreeSize()
{
    if (m_nKind < 0 || m_nKind == LK_DRIVES || m_nKind == LK_ARCHIVE || m_strCurrentFolder.isEmpty()
        || m_bStoppable)
        return;
    const QString root = m_hooks.mountPointOf ? m_hooks.mountPointOf(m_strCurrentFolder)
                                               : MountPointOf(m_strCurrentFolder);
    quint32 cluster = 0;
    if (!GetDiskSpace(root, nullptr, nullptr, &cluster) || cluster == 0)
        return; // a drive whose cluster size cannot be read
    m_nTreeCluster = cluster;
    if (!m_pTreeSize)
        m_pTreeSize = std::make_unique<CTreeSize>();
    if (!m_pTreeCalc) {
        m_pTreeCalc = new CTreeSizeCalc(this);
        connect(m_pTreeCalc, &CTreeSizeCalc::Finished, this, &CSlListView::OnTreeSizeDone);
    }
    // The drive's old node stays until the new one is complete: a stopped calculation keeps
    // what was there before instead of a half-counted tree.
    m_pTreeCalc->Start(root);
    SetStoppable(true);
}

void CSlListView::OnTreeSizeDone(std::shared_ptr<CTreeNode> node)
{
    SetStoppable(false);
    if (!node) {
        UpdateStatus();
        return;
    }
    if (std::unique_ptr<CTreeNode> old = m_pTreeSize->ReplaceDrive(std::move(*node)))
        std::thread([old = std::move(old)]() mutable { old.reset(); }).detach(); // a big tree frees slowly
    m_bForceRelist = true;
    ShowFolder();
}

void CSlListView::SubtractDeleted(const QString &folder, quint64 allocBytes, quint64 dataBytes)
{
    if (m_pTreeSize)
        m_pTreeSize->SubtractDeleted(folder, allocBytes, dataBytes);
}

void CSlListView::Stop()
{
    if (!m_bStoppable)
        return;
    if (m_pExpand)
        m_pExpand->Stop(); // its last part still comes, with what was found so far
    if (IsTreeSizeRunning())
        m_pTreeCalc->Stop();
    if (m_pDupStop)
        m_pDupStop->store(1);
    SetStoppable(false);
}

void CSlListView::SetStoppable(bool stoppable)
{
    m_bStoppable = stoppable;
    if (stoppable) {
        if (!m_pStoppableTimer) {
            m_pStoppableTimer = new QTimer(this);
            m_pStoppableTimer->setInterval(STOPPABLE_STATUS_MS);
            connect(m_pStoppableTimer, &QTimer::timeout, this, &CSlListView::UpdateStatus);
        }
        m_pStoppableTimer->start();
    } else if (m_pStoppableTimer) {
        m_pStoppableTimer->stop();
    }
    UpdateStatus();
    m_host.UpdateCommands();
}

QString CSlListView::StoppableStatus() const
{
    if (IsTreeSizeRunning())
        return FormatPrintf(LoadSlString(IDS_SL_TREE_SIZE_READING), {m_pTreeCalc->CurrentFolder()});
    if (m_bDupHashing)
        return FormatPrintf(LoadSlString(IDS_SL_DUP_READING), {QString::number(m_aDupChain.size())});
    const qsizetype count = m_pModel->g_fileList ? m_pModel->g_fileList->GetCount() : 0;
    return FormatPrintf(LoadSlString(IDS_SL_FILES_SO_FAR), {QString::number(count), m_strExpandPrefix});
}
