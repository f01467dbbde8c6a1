// SPDX-License-Identifier: GPL-3.0-or-later
// The list view's folder sizes (Tree Size).
#include "scanlet/list/SlListTreeSize.h"

#include "common/PathText.h"
#include "common/WorkerMailbox.h"
#include "common/platform/FileSystem.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"
#include "scanlet/list/SlStrings.h"
#include "scanlet/sizes/TreeSizeCalc.h"

using namespace Qt::StringLiterals;

CSlListTreeSize::CSlListTreeSize(CSlListView &view, IListFeatureHost &host)
    : m_view(host)
{
    connect(&view, &CSlListView::ListingArrived, this, &CSlListTreeSize::OnListingArrived);
}

CSlListTreeSize::~CSlListTreeSize()
{
    m_view.Model()->SetUseText({});
    m_view.Model()->SetFolderSizeText({});
}

bool CSlListTreeSize::Covers(const QString &folder) const
{
    return m_pTreeSize && m_pTreeSize->FindNode(folder);
}

std::shared_ptr<const CTreeLevelSums> CSlListTreeSize::SumsOf(const QString &folder) const
{
    return m_pTreeSize ? m_pTreeSize->CopyLevel(folder) : nullptr;
}

void CSlListTreeSize::OnListingArrived(SlListResult &result)
{
    // Kind 1: the worker worked out each folder's kilobytes and use text once and sorted the
    // listing with them; nothing is looked up again on every paint.
    m_pRowsList = result.pList;
    m_pRows = result.pFolderRows;
    m_view.Model()->SetUseText([this](qint64 entryIndex) {
        const CFolderSizeRows *rows = ShownRows();
        return rows && rows->Has(entryIndex) ? rows->aUseTexts[size_t(entryIndex)] : QString();
    });
    m_view.Model()->SetFolderSizeText([this](qint64 entryIndex) { return FolderSizeText(entryIndex); });
}

const CFolderSizeRows *CSlListTreeSize::ShownRows() const
{
    return m_pRows && m_view.Model()->g_fileList == m_pRowsList ? m_pRows.get() : nullptr;
}

QString CSlListTreeSize::FolderSizeText(qint64 entryIndex) const
{
    // A folder that could not be read has no size to show, not 0KB.
    const CFolderSizeRows *rows = ShownRows();
    if (rows && rows->Has(entryIndex) && rows->aUsePercents[size_t(entryIndex)] == USE_UNREADABLE)
        return LoadSlString(IDS_SL_SIZE_UNREADABLE);
    return FormatNumber(FolderKBOf(entryIndex)) + u"KB"_s;
}

quint64 CSlListTreeSize::FolderKB() const
{
    const CFolderSizeRows *rows = ShownRows();
    return rows ? rows->nTotalKB : 0;
}

quint64 CSlListTreeSize::FolderKBOf(qint64 entryIndex) const
{
    const CFolderSizeRows *rows = ShownRows();
    return rows && rows->Has(entryIndex) ? rows->aFolderKB[size_t(entryIndex)] : 0;
}

std::shared_ptr<const CFolderSizeRows> CSlListTreeSize::RowsOf(const std::shared_ptr<const CSlFindFiles> &list) const
{
    return list && list == m_pRowsList ? m_pRows : nullptr;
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
    // A big tree frees slowly: the drive's old one goes on a worker of its own, which needs
    // nothing of the view and ends by itself.
    if (std::shared_ptr<CTreeNode> old = m_pTreeSize->ReplaceDrive(std::move(*node)))
        StartWorkerThread(u"sl-tree-free"_s, [old = std::move(old)]() mutable { old.reset(); });
    m_view.Relist();
}

void CSlListTreeSize::SubtractDeleted(const QString &folder, quint64 allocBytes, quint64 dataBytes)
{
    if (m_pTreeSize)
        m_pTreeSize->SubtractDeleted(folder, allocBytes, dataBytes);
}

QString CSlListTreeSize::StatusText() const
{
    // The folder being read, as it is.
    return m_pCalc->CurrentFolder();
}
