// SPDX-License-Identifier: GPL-3.0-or-later
// Select Duplicate files: same size, then the same first block, then the same content.
#include "scanlet/list/SlListDuplicates.h"

#include "common/PrintfText.h"
#include "common/PromptHandler.h"
#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/fileops/SlFileOpJob.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/ListFeatureHost.h"
#include "scanlet/list/SlStrings.h"
#include "scanlet/sizes/SlDuplicates.h"

#include <QAbstractItemView>

using namespace Qt::StringLiterals;

CSlListDuplicates::CSlListDuplicates(IListFeatureHost &host)
    : m_view(host)
{
}

CSlListDuplicates::~CSlListDuplicates() = default;

bool CSlListDuplicates::CanSelect() const
{
    const int kind = m_view.Kind();
    return kind >= 0 && kind != LK_DRIVES && kind != LK_ARCHIVE && !m_view.IsBusy() && !m_view.IsStoppable()
        && !IsFileOpRunning() && m_view.Model()->EntryRowCount() > 0;
}

void CSlListDuplicates::SelectEntries(const std::vector<qint64> &entries)
{
    const std::vector<qint32> rowOf = m_view.Model()->RowsOfEntries();
    std::vector<int> rows;
    for (qint64 entry : entries)
        rows.push_back(rowOf[size_t(entry)]);
    m_view.SelectSortedRows(std::move(rows));
}

void CSlListDuplicates::Select()
{
    if (!CanSelect() || !m_view.Model()->g_fileList)
        return;
    m_view.Selection()->clearSelection();
    const std::shared_ptr<const CSlFindFiles> list = m_view.Model()->g_fileList;
    m_aChain = SameSizeChain(*list);
    std::vector<qint64> candidates;
    for (const SlDupPair &pair : PairRuns(*list, m_aChain))
        candidates.push_back(pair.nCandidate);
    const auto &hooks = m_view.CurrentHooks();
    if (candidates.empty()) {
        if (hooks.showInfo)
            hooks.showInfo(m_view.Widget(), LoadSlString(IDS_SL_DUP_NO_SAME_SIZE));
        return;
    }
    SelectEntries(candidates);
    m_view.UpdateStatus();
    m_view.ItemView()->setFocus();
    const QString question = FormatPrintf(LoadSlString(IDS_SL_DUP_ASK_COMPARE), {QString::number(candidates.size())});
    if (!GetPromptHandler()->ConfirmYesNo(LoadSlString(IDS_SL_APP_TITLE), question))
        return; // the candidates stay selected
    m_pList = list;
    StartHashes(m_aChain);
}

void CSlListDuplicates::StartHashes(std::vector<qint64> entries)
{
    // Reading first blocks is disk work: a worker, stoppable with Stop.
    m_bHashing = true;
    m_view.SetStoppable(true);
    const std::shared_ptr<CWorkerTicket> ticket = m_mailbox.Open();
    StartWorkerThread(u"sl-dup-hash"_s, [this, ticket, list = m_pList, entries = std::move(entries)] {
        auto hashes = std::make_shared<std::vector<quint64>>(ContentKeys(*list, entries, ticket->StopFlag()));
        // this is reached only through the ticket, which drops the post once this is gone.
        ticket->Post([this, hashes] { OnHashes(*hashes); });
    });
}

void CSlListDuplicates::Stop()
{
    if (!m_bHashing)
        return;
    // The candidates of the size walk stay selected; whatever the worker still reads is dropped.
    m_mailbox.Stop();
    m_bHashing = false;
    Finish();
}

void CSlListDuplicates::OnHashes(const std::vector<quint64> &hashes)
{
    m_bHashing = false;
    if (m_view.IsStoppable())
        m_view.SetStoppable(false);
    if (m_view.Model()->g_fileList != m_pList) {
        Finish(); // another listing came meanwhile: the candidates of the size walk stay selected
        return;
    }
    StartCompare(hashes);
}

void CSlListDuplicates::StartCompare(const std::vector<quint64> &hashes)
{
    // The pairs point into the shown listing, which m_pList keeps alive until the end.
    auto &list = const_cast<CSlFindFiles &>(*m_pList);
    std::vector<quint64> keys(size_t(list.GetCount()), 0);
    for (size_t i = 0; i < m_aChain.size(); ++i)
        keys[size_t(m_aChain[i])] = hashes[i];
    const std::vector<SlDupPair> pairs = PairRuns(list, m_aChain, keys);
    list.ClearMarks();
    // A candidate of the size walk that pairs with nothing once first blocks count differs.
    std::vector<bool> paired(size_t(list.GetCount()), false);
    for (const SlDupPair &pair : pairs)
        paired[size_t(pair.nCandidate)] = true;
    for (int row : m_view.SelectedRows()) {
        const qint64 entry = m_view.Model()->EntryIndex(row);
        if (entry >= 0 && !paired[size_t(entry)])
            list[entry].m_dwAttributes |= ATTR_MARK;
    }
    if (pairs.empty()) {
        OnCompared(true, false); // nothing left to compare: none is a duplicate
        return;
    }
    std::vector<FindDataPair> compared;
    for (const SlDupPair &pair : pairs)
        compared.push_back({&list[pair.nSurvivor], &list[pair.nCandidate]});
    if (!m_view.StartCompare(list.GetPath(), std::move(compared)))
        Finish(); // another operation started meanwhile; the comparison waits for none
}

void CSlListDuplicates::OnCompared(bool anyDone, bool canceled)
{
    if (m_pList && m_view.Model()->g_fileList == m_pList && anyDone && !canceled) {
        std::vector<qint64> same;
        for (int row : m_view.SelectedRows()) {
            const qint64 entry = m_view.Model()->EntryIndex(row);
            if (entry >= 0 && !(m_pList->GetAt(entry).m_dwAttributes & ATTR_MARK))
                same.push_back(entry);
        }
        SelectEntries(same);
        const QString text = same.empty()
            ? LoadSlString(IDS_SL_DUP_NONE)
            : FormatPrintf(LoadSlString(IDS_SL_DUP_FOUND), {QString::number(same.size())});
        if (m_view.CurrentHooks().showInfo)
            m_view.CurrentHooks().showInfo(m_view.Widget(), text);
        m_view.UpdateStatus();
    }
    Finish();
}

void CSlListDuplicates::Finish()
{
    if (m_pList)
        const_cast<CSlFindFiles &>(*m_pList).ClearMarks();
    m_view.EndCompare();
    m_pList.reset();
    m_aChain.clear();
    m_view.UpdateCommands();
}

QString CSlListDuplicates::StatusText() const
{
    return FormatPrintf(LoadSlString(IDS_SL_DUP_READING), {QString::number(m_aChain.size())});
}
