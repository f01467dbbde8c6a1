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

using namespace Qt::StringLiterals;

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
    DropGrow();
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
    if (!batch->bOk) {
        End();
        m_view.Model()->Clear();
        m_view.UpdateStatus();
        m_view.ShowError(GetErrorText(batch->nError));
        m_view.AnnounceListingDone(false);
        return;
    }
    if (m_bGrowing) {
        m_aWaiting.push_back(batch);
        return;
    }
    if (m_pList && m_pList->GetCount() + batch->pEntries->GetCount() > m_pList->Capacity()) {
        m_aWaiting.push_back(batch);
        StartGrow();
        return;
    }
    TakePart(*batch);
}

void CSlListExpand::TakePart(const SlExpandBatch &batch)
{
    CSlListModel *model = m_view.Model();
    if (!m_pList) {
        m_pList = batch.pEntries;
        m_view.SetShownFolder(m_pList->GetPath());
        SlRowOrder order(size_t(m_pList->GetCount()));
        std::iota(order.begin(), order.end(), 0u);
        model->SetListing(m_pList, std::move(order), {});
    } else {
        // Within the room the listing has: only this part's entries move.
        m_pList->TakeEntries(*batch.pEntries);
        model->AppendListingRows();
    }
    m_view.AddFileBytes(batch.nFileBytes);
    m_strPrefix = batch.strPrefix;
    if (batch.bLast) {
        End();
        if (!batch.bStopped)
            m_view.SortGrownListing(); // a complete listing is sorted once, as a plain one
        m_view.SelectPendingName();
        m_view.UpdateStatus();
        m_view.UpdateCommands();
        m_view.AnnounceListingDone(true);
    }
}

void CSlListExpand::StartGrow()
{
    m_bGrowing = true;
    qsizetype needed = m_pList->GetCount();
    for (const auto &waiting : m_aWaiting)
        needed += waiting->pEntries->GetCount();
    const qsizetype room = std::max(needed, 2 * m_pList->Capacity());
    const std::shared_ptr<CWorkerTicket> ticket = m_growMailbox.Open();
    // The shown listing is only read there; this thread reads it too, and changes it only
    // after the copy has come back.
    StartWorkerThread(u"expand grow"_s, [this, ticket, shown = std::shared_ptr<const CSlFindFiles>(m_pList), room] {
        auto grown = std::make_shared<CSlFindFiles>();
        grown->CopyEntries(*shown, room);
        grown->m_mask = shown->m_mask;
        grown->m_bHideDotFiles = shown->m_bHideDotFiles;
        ticket->Post([this, grown] { OnGrown(grown); });
    });
}

void CSlListExpand::OnGrown(const std::shared_ptr<CSlFindFiles> &grown)
{
    m_bGrowing = false;
    if (!m_pList)
        return;
    m_pList = grown;
    m_view.Model()->ReplaceListing(grown);
    // In order; a part that overflows again starts the next copy, and the rest waits for it.
    std::vector<std::shared_ptr<SlExpandBatch>> waiting = std::move(m_aWaiting);
    m_aWaiting.clear();
    for (const auto &batch : waiting)
        OnBatch(batch);
}

void CSlListExpand::DropGrow()
{
    m_growMailbox.Stop();
    m_bGrowing = false;
    m_aWaiting.clear();
}

void CSlListExpand::End()
{
    DropGrow();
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
        DropGrow();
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
