// SPDX-License-Identifier: GPL-3.0-or-later
// The list view's folder sizes (Tree Size).
#include "scanlet/list/SlListTreeSize.h"

#include "common/PathText.h"
#include "common/platform/FileSystem.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"
#include "scanlet/list/SlStrings.h"
#include "scanlet/sizes/TreeSizeCalc.h"

#include <thread>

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
    // Kind 1: the worker put the folders' sizes into the listing and sorted it with them; each
    // row's use text is made once there, not looked up again on every paint.
    m_nFolderKB = result.nFolderKB;
    m_pUseList = result.pList;
    m_aUseTexts = std::move(result.aUseTexts);
    m_pUsePercents = std::make_shared<const SlUseValues>(std::move(result.aUsePercents));
    m_view.Model()->SetUseText([this](qint64 entryIndex) {
        const bool shown = m_pUseList && m_view.Model()->g_fileList == m_pUseList
            && size_t(entryIndex) < m_aUseTexts.size();
        return shown ? m_aUseTexts[size_t(entryIndex)] : QString();
    });
    // A folder that could not be read has no size to show, not 0KB.
    m_view.Model()->SetFolderSizeText([this](qint64 entryIndex) {
        const bool unreadable = m_pUseList && m_view.Model()->g_fileList == m_pUseList
            && size_t(entryIndex) < m_pUsePercents->size()
            && (*m_pUsePercents)[size_t(entryIndex)] == USE_UNREADABLE;
        return unreadable ? LoadSlString(IDS_SL_SIZE_UNREADABLE) : QString();
    });
}

std::shared_ptr<const SlUseValues> CSlListTreeSize::UsePercentsOf(const std::shared_ptr<const CSlFindFiles> &list) const
{
    return list && list == m_pUseList ? m_pUsePercents : nullptr;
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
    // The folder being read, as it is.
    return m_pCalc->CurrentFolder();
}
