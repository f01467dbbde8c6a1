// SPDX-License-Identifier: GPL-3.0-or-later
// The list view's folder sizes (Tree Size).
#include "scanlet/list/SlListTreeSize.h"

#include "common/PathText.h"
#include "common/PrintfText.h"
#include "common/platform/FileSystem.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"
#include "scanlet/list/SlStrings.h"
#include "scanlet/sizes/TreeSizeCalc.h"

#include <thread>

CSlListTreeSize::CSlListTreeSize(CSlListView &view)
    : m_view(view)
{
    connect(&view, &CSlListView::ListingArrived, this, [this](SlListResult &result) {
        if (m_view.Kind() == LK_FILES_WITH_USE)
            ApplyFolderSizes(result);
    });
}

CSlListTreeSize::~CSlListTreeSize()
{
    m_view.Model()->SetUseText({});
}

bool CSlListTreeSize::Covers(const QString &folder) const
{
    return m_pTreeSize && m_pTreeSize->FindNode(folder);
}

void CSlListTreeSize::ApplyFolderSizes(SlListResult &result)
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
    if (any && GetColumnInfo(result.nSortColumnKey).nSortKey == SORT_SIZE)
        result.aOrder = SortRows(list, result.nSortColumnKey, result.bDirection);
    m_view.Model()->SetUseText([this](qint64 entryIndex) { return UseTextOf(entryIndex); });
}

QString CSlListTreeSize::UseTextOf(qint64 entryIndex) const
{
    const auto &list = m_view.Model()->g_fileList;
    if (!m_pTreeSize || !list || m_view.Kind() != LK_FILES_WITH_USE)
        return {};
    const CTreeNode *node = m_pTreeSize->FindNode(list->GetFullPath(entryIndex));
    return node ? node->UseText() : QString();
}

bool CSlListTreeSize::IsRunning() const
{
    return m_pCalc && m_pCalc->IsRunning();
}

void CSlListTreeSize::Start()
{
    const QString folder = m_view.CurrentFolder();
    const auto &hooks = m_view.CurrentHooks();
    const QString root = hooks.mountPointOf ? hooks.mountPointOf(folder) : MountPointOf(folder);
    quint32 cluster = 0;
    if (!GetDiskSpace(root, nullptr, nullptr, &cluster) || cluster == 0)
        return; // a drive whose cluster size cannot be read
    m_nCluster = cluster;
    if (!m_pTreeSize)
        m_pTreeSize = std::make_unique<CTreeSize>();
    if (!m_pCalc) {
        m_pCalc = new CTreeSizeCalc(this);
        connect(m_pCalc, &CTreeSizeCalc::Finished, this, &CSlListTreeSize::OnDone);
    }
    // The drive's old node stays until the new one is complete: a stopped calculation keeps
    // what was there before instead of a half-counted tree.
    m_pCalc->Start(root);
    m_view.SetStoppable(true);
}

void CSlListTreeSize::Stop()
{
    if (IsRunning())
        m_pCalc->Stop();
}

void CSlListTreeSize::OnDone(std::shared_ptr<CTreeNode> node)
{
    m_view.SetStoppable(false);
    if (!node) {
        m_view.UpdateStatus();
        return;
    }
    if (std::unique_ptr<CTreeNode> old = m_pTreeSize->ReplaceDrive(std::move(*node)))
        std::thread([old = std::move(old)]() mutable { old.reset(); }).detach(); // a big tree frees slowly
    m_view.Relist();
}

void CSlListTreeSize::SubtractDeleted(const QString &folder, quint64 allocBytes, quint64 dataBytes)
{
    if (m_pTreeSize)
        m_pTreeSize->SubtractDeleted(folder, allocBytes, dataBytes);
}

QString CSlListTreeSize::StatusText() const
{
    return FormatPrintf(LoadSlString(IDS_SL_TREE_SIZE_READING), {m_pCalc->CurrentFolder()});
}
