// SPDX-License-Identifier: GPL-3.0-or-later
// Select Duplicate files: same size, then the same first block, then the same content.
#include "scanlet/list/SlListView.h"

#include "common/PrintfText.h"
#include "common/PromptHandler.h"
#include "scanlet/list/ListHost.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/sizes/SlDuplicates.h"
#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlStrings.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QPointer>
#include <QItemSelectionModel>
#include <thread>

// Allowed only for a listing of files that has rows (not drives, not an archive), while no
// listing, stoppable work or file operation is running.
bool CSlListView::CanSelectDuplicates() const
{
    return m_nKind >= 0 && m_nKind != LK_DRIVES && m_nKind != LK_ARCHIVE && !m_bBusy && !m_bStoppable
        && !IsFileOpRunning() && m_pModel->EntryRowCount() > 0;
}

// Maps entry indices to rows, sorts them and merges neighbours into ranges across all columns. For
// example, rows 9, 3, 5 and 4 become the ranges 3–5 and 9–9, which takes two select calls instead
// of four. Each entry must be an index into the listing.
void CSlListView::SelectEntries(const std::vector<qint64> &entries)
{
    const std::vector<qint32> rowOf = m_pModel->RowsOfEntries();
    std::vector<int> rows;
    for (qint64 entry : entries)
        rows.push_back(rowOf[size_t(entry)]);
    std::sort(rows.begin(), rows.end());
    QItemSelection selection;
    const int lastColumn = m_pModel->columnCount() - 1;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(m_pModel->index(rows[i], 0), m_pModel->index(rows[j], lastColumn));
        i = j + 1;
    }
    m_pSelection->select(selection, QItemSelectionModel::ClearAndSelect);
}

void CSlListView::SelectDuplicates()
{
    if (!CanSelectDuplicates() || !m_pModel->g_fileList)
        return;
    // Cleared first, so a search that finds no candidates leaves nothing selected.
    m_pSelection->clearSelection();
    const std::shared_ptr<const CSlFindFiles> list = m_pModel->g_fileList;
    // The chain holds the entries grouped by equal size. Each pair's candidate is selected, so one
    // entry of each group is left out.
    m_aDupChain = SameSizeChain(*list);
    std::vector<qint64> candidates;
    for (const SlDupPair &pair : PairRuns(*list, m_aDupChain))
        candidates.push_back(pair.nCandidate);
    if (candidates.empty()) {
        if (m_hooks.showInfo)
            m_hooks.showInfo(this, LoadSlString(IDS_SL_DUP_NO_SAME_SIZE));
        return;
    }
    SelectEntries(candidates);
    UpdateStatus();
    // Focus goes to the list, so the selected candidates show while the question is open.
    ItemView()->setFocus();
    const QString question = FormatPrintf(LoadSlString(IDS_SL_DUP_ASK_COMPARE), {QString::number(candidates.size())});
    if (!GetPromptHandler()->ConfirmYesNo(LoadSlString(IDS_SL_APP_TITLE), question))
        return; // the candidates stay selected
    // Holding the listing keeps it alive while the worker reads it. Later steps compare it with
    // g_fileList to notice a new listing.
    m_pDupList = list;
    StartDuplicateHashes(m_aDupChain);
}

// Each run gets a fresh stop flag and a new generation. The worker captures only copies and shared
// pointers, never the view. Its result comes back through a queued call on the application object,
// so OnDuplicateHashes runs on the main thread. The QPointer drops the result if the view is gone.
void CSlListView::StartDuplicateHashes(std::vector<qint64> entries)
{
    // Reading first blocks is disk work: a worker, stoppable with Stop.
    m_bDupHashing = true;
    m_pDupStop = std::make_shared<std::atomic_int>(0);
    const quint64 generation = ++m_nDupGeneration;
    SetStoppable(true);
    QPointer<CSlListView> self(this);
    // The thread is detached and never joined; its captures keep the listing and the stop flag
    // alive until it ends.
    std::thread([self, generation, list = m_pDupList, entries = std::move(entries), stop = m_pDupStop] {
        auto hashes = std::make_shared<std::vector<quint64>>(HashFirstBlocks(*list, entries, *stop));
        QMetaObject::invokeMethod(qApp, [self, generation, hashes] {
            if (self)
                self->OnDuplicateHashes(generation, hashes);
        }, Qt::QueuedConnection);
    }).detach();
}

void CSlListView::OnDuplicateHashes(quint64 generation, std::shared_ptr<std::vector<quint64>> hashes)
{
    // A result from an earlier run is dropped; only the latest generation counts.
    if (generation != m_nDupGeneration)
        return;
    const bool stopped = m_pDupStop && m_pDupStop->load();
    m_bDupHashing = false;
    m_pDupStop.reset();
    // Stop may already have cleared the stoppable state.
    if (m_bStoppable)
        SetStoppable(false);
    if (stopped || m_pModel->g_fileList != m_pDupList) {
        FinishDuplicates(); // the candidates of the size walk stay selected
        return;
    }
    StartDuplicateCompare(*hashes);
}

// hashes[i] belongs to m_aDupChain[i], the order the worker was given. keys, indexed by entry,
// gets that hash, and 0 for entries outside the chain. PairRuns then pairs entries that match in
// size and first block. A selected candidate that no longer pairs gets ATTR_MARK, and
// OnDuplicatesCompared leaves marked rows out.
void CSlListView::StartDuplicateCompare(const std::vector<quint64> &hashes)
{
    // The pairs point into the shown listing, which m_pDupList keeps alive until the end.
    auto &list = const_cast<CSlFindFiles &>(*m_pDupList);
    std::vector<quint64> keys(size_t(list.GetCount()), 0);
    for (size_t i = 0; i < m_aDupChain.size(); ++i)
        keys[size_t(m_aDupChain[i])] = hashes[i];
    const std::vector<SlDupPair> pairs = PairRuns(list, m_aDupChain, keys);
    list.ClearMarks();
    // A candidate of the size walk that pairs with nothing once first blocks count differs.
    std::vector<bool> paired(size_t(list.GetCount()), false);
    for (const SlDupPair &pair : pairs)
        paired[size_t(pair.nCandidate)] = true;
    for (int row : SelectedRows()) {
        const qint64 entry = m_pModel->EntryIndex(row);
        if (entry >= 0 && !paired[size_t(entry)])
            list[entry].m_dwAttributes |= ATTR_MARK;
    }
    if (pairs.empty()) {
        // With no pairs, every selected candidate was just marked, so the result is an empty
        // selection and the "none" message.
        OnDuplicatesCompared(true, false); // nothing left to compare: none is a duplicate
        return;
    }
    std::vector<FindDataPair> compared;
    for (const SlDupPair &pair : pairs)
        compared.push_back({&list[pair.nSurvivor], &list[pair.nCandidate]});
    if (!m_pFileOpJob->StartCompare(list.GetPath(), std::move(compared))) {
        FinishDuplicates(); // another operation started meanwhile; the comparison waits for none
        return;
    }
    SetOpCursor(true);
    m_host.UpdateCommands();
}

// Only an unchanged listing whose comparison did some work and was not canceled changes the
// selection. It keeps the selected rows without ATTR_MARK and reports their count.
// FinishDuplicates runs in every case.
void CSlListView::OnDuplicatesCompared(bool anyDone, bool canceled)
{
    if (m_pDupList && m_pModel->g_fileList == m_pDupList && anyDone && !canceled) {
        std::vector<qint64> same;
        for (int row : SelectedRows()) {
            const qint64 entry = m_pModel->EntryIndex(row);
            if (entry >= 0 && !(m_pDupList->GetAt(entry).m_dwAttributes & ATTR_MARK))
                same.push_back(entry);
        }
        SelectEntries(same);
        const QString text = same.empty()
            ? LoadSlString(IDS_SL_DUP_NONE)
            : FormatPrintf(LoadSlString(IDS_SL_DUP_FOUND), {QString::number(same.size())});
        if (m_hooks.showInfo)
            m_hooks.showInfo(this, text);
        UpdateStatus();
    }
    FinishDuplicates();
}

// Clears the marks and drops the pairs a finished comparison of this job left in the shared
// request. Those pairs point into the listing that m_pDupList stops holding right after.
void CSlListView::FinishDuplicates()
{
    if (m_pDupList)
        const_cast<CSlFindFiles &>(*m_pDupList).ClearMarks();
    FileOpRequest &request = GetFileOpRequest();
    if (request.pOwner == m_pFileOpJob && request.nOperation == FO_COMPARE && !IsFileOpRunning())
        request.aPairs.clear();
    m_pDupList.reset();
    m_aDupChain.clear();
    m_host.UpdateCommands();
}
