// SPDX-License-Identifier: GPL-3.0-or-later
// Expand Subfolders: the shown folder and all its subfolders as one growing listing.
#include "scanlet/list/SlListView.h"

#include "common/PathText.h"
#include "scanlet/list/ListHost.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/sizes/SlExpandListing.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlStrings.h"

#include <numeric>

void CSlListView::ToggleExpandSubfolders()
{
    // A running expanded listing (or Tree Size) ends first; then the toggle and a new listing.
    Stop();
    m_bExpandSubfolders = !m_bExpandSubfolders;
    m_host.UpdateCommands();
    m_bForceRelist = true;
    ShowFolder();
}

void CSlListView::StartExpanded()
{
    if (!m_pExpand) {
        m_pExpand = new CSlExpandListing(this);
        connect(m_pExpand, &CSlExpandListing::Batch, this, &CSlListView::OnExpandBatch);
    }
    // A newer generation also drops whatever a plain listing still running would bring.
    m_nExpandGeneration = ++m_nGeneration;
    m_pExpandList.reset();
    m_strExpandPrefix.clear();
    m_nFileBytes = 0;
    m_bUnsorted = true;
    SetSortIndicator();
    SetBusy(true);
    m_pExpand->Start(m_nExpandGeneration, m_strPendingPath, m_mask);
    SetStoppable(true);
}

void CSlListView::OnExpandBatch(const std::shared_ptr<SlExpandBatch> &batch)
{
    if (batch->nGeneration != m_nExpandGeneration || m_nExpandGeneration != m_nGeneration)
        return; // superseded by a newer request
    if (!batch->bOk) {
        EndExpanded(*batch);
        m_pModel->Clear();
        UpdateStatus();
        ShowError(GetErrorText(batch->nError));
        Q_EMIT ListingDone(false);
        return;
    }
    if (!m_pExpandList) {
        m_pExpandList = batch->pEntries;
        m_strCurrentFolder = m_pExpandList->GetPath();
        SlRowOrder order(size_t(m_pExpandList->GetCount()));
        std::iota(order.begin(), order.end(), 0u);
        m_pModel->SetListing(m_pExpandList, std::move(order), {});
    } else {
        m_pExpandList->TakeEntries(*batch->pEntries);
        m_pModel->AppendListingRows();
    }
    m_nFileBytes += batch->nFileBytes;
    m_strExpandPrefix = batch->strPrefix;
    if (batch->bLast) {
        EndExpanded(*batch);
        if (!batch->bStopped) {
            m_bUnsorted = false;
            SetSortIndicator();
            Resort(); // a complete listing is sorted once, as a plain one
        }
        if (!m_strSelectName.isEmpty()) {
            const int row = m_pModel->RowOfName(m_strSelectName);
            if (row >= 0)
                SelectRow(row);
            m_strSelectName.clear();
        }
        UpdateStatus();
        m_host.UpdateCommands();
        Q_EMIT ListingDone(true);
    }
}

void CSlListView::EndExpanded(const SlExpandBatch &last)
{
    Q_UNUSED(last);
    m_pExpandList.reset(); // no more parts: the listing may now be sorted off this thread
    SetBusy(false);
    if (m_bStoppable)
        SetStoppable(false);
    m_host.UpdateCommands();
}

void CSlListView::StopExpandedWalk()
{
    // Another kind of listing replaces an expanded one that is still growing.
    if (m_pExpand)
        m_pExpand->Stop();
    if (m_pExpandList || (m_bStoppable && m_nKind == LK_EXPANDED)) {
        m_pExpandList.reset();
        if (m_bStoppable && !IsTreeSizeRunning() && !m_bDupHashing)
            SetStoppable(false);
    }
}
