// SPDX-License-Identifier: GPL-3.0-or-later
// Expand Subfolders: the shown folder and all its subfolders as one growing listing.
#include "scanlet/list/SlListExpand.h"

#include "common/PathText.h"
#include "common/PrintfText.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"
#include "scanlet/list/SlStrings.h"
#include "scanlet/sizes/SlExpandListing.h"

#include <numeric>

CSlListExpand::CSlListExpand(CSlListView &view, IListFeatureHost &host)
    : m_view(host)
{
    // Another kind of listing replaces an expanded one that is still growing.
    connect(&view, &CSlListView::ListingStarted, this, &CSlListExpand::StopWalk);
}

CSlListExpand::~CSlListExpand() = default;

void CSlListExpand::Start()
{
    if (!m_pWalk) {
        m_pWalk = new CSlExpandListing(this);
        connect(m_pWalk, &CSlExpandListing::Batch, this, &CSlListExpand::OnBatch);
    }
    // A newer generation also drops whatever a plain listing still running would bring.
    m_nGeneration = m_view.BeginGrowingListing();
    m_pList.reset();
    m_strPrefix.clear();
    m_pWalk->Start(m_nGeneration, m_view.PendingFolder(), m_view.Mask());
    m_view.SetStoppable(true);
}

void CSlListExpand::Stop()
{
    if (m_pWalk)
        m_pWalk->Stop();
}

void CSlListExpand::OnBatch(const std::shared_ptr<SlExpandBatch> &batch)
{
    if (batch->nGeneration != m_nGeneration || m_nGeneration != m_view.Generation())
        return; // superseded by a newer request
    CSlListModel *model = m_view.Model();
    if (!batch->bOk) {
        End();
        model->Clear();
        m_view.UpdateStatus();
        m_view.ShowError(GetErrorText(batch->nError));
        m_view.AnnounceListingDone(false);
        return;
    }
    if (!m_pList) {
        m_pList = batch->pEntries;
        m_view.SetShownFolder(m_pList->GetPath());
        SlRowOrder order(size_t(m_pList->GetCount()));
        std::iota(order.begin(), order.end(), 0u);
        model->SetListing(m_pList, std::move(order), {});
    } else {
        m_pList->TakeEntries(*batch->pEntries);
        model->AppendListingRows();
    }
    m_view.AddFileBytes(batch->nFileBytes);
    m_strPrefix = batch->strPrefix;
    if (batch->bLast) {
        End();
        if (!batch->bStopped)
            m_view.SortGrownListing(); // a complete listing is sorted once, as a plain one
        m_view.SelectPendingName();
        m_view.UpdateStatus();
        m_view.UpdateCommands();
        m_view.AnnounceListingDone(true);
    }
}

void CSlListExpand::End()
{
    m_pList.reset(); // no more parts: the listing may now be sorted off this thread
    m_view.SetBusy(false);
    if (m_view.IsStoppable())
        m_view.SetStoppable(false);
    m_view.UpdateCommands();
}

void CSlListExpand::StopWalk()
{
    Stop();
    if (m_pList || (m_view.IsStoppable() && m_view.Kind() == LK_EXPANDED)) {
        m_pList.reset();
        m_view.EndStoppableUnlessRunning();
    }
}

QString CSlListExpand::StatusText() const
{
    const auto &list = m_view.Model()->g_fileList;
    const qsizetype count = list ? list->GetCount() : 0;
    return FormatPrintf(LoadSlString(IDS_SL_FILES_SO_FAR), {QString::number(count), m_strPrefix});
}
