// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/thumbs/SlThumbQueue.h"

// Hands out entries in serving order: the constructor inverts the row table into an entry-to-row
// map and a per-entry taken flag, ServeFirst queues on-screen entries and moves the sweep to just
// below the lowest of them, and Take gives screen entries before swept ones. TakeScreen, TakeSwept
// and MarkTaken share the taken flags and m_nTaken, so an entry placed in one row comes back at
// most once whichever path reaches it. The sweep ends after one look at each row since its last
// restart.
CSlThumbQueue::CSlThumbQueue(std::vector<qint32> rows)
    : m_aRows(std::move(rows))
{
    // Tables are sized by the largest entry: rows {3, -1, 0} give size 4; with no real entry both
    // stay empty.
    qint32 last = -1;
    for (qint32 entry : m_aRows)
        last = std::max(last, entry);
    m_aRowOf.assign(size_t(last + 1), -1);
    m_aTaken.assign(size_t(last + 1), 0);
    // A row holding -1 shows nothing; entries absent from every row keep -1 in m_aRowOf.
    for (size_t row = 0; row < m_aRows.size(); ++row)
        if (m_aRows[row] >= 0)
            m_aRowOf[size_t(m_aRows[row])] = qint32(row);
}

void CSlThumbQueue::ServeFirst(const std::vector<qint32> &entries)
{
    m_aFirst.clear();
    qint32 lastRow = -1;
    for (qint32 entry : entries) {
        // Entries outside the table or in no row are dropped, so later indexing of m_aTaken by a
        // queued entry stays in range.
        if (entry < 0 || size_t(entry) >= m_aRowOf.size() || m_aRowOf[size_t(entry)] < 0)
            continue;
        m_aFirst.push_back(entry);
        lastRow = std::max(lastRow, m_aRowOf[size_t(entry)]);
    }
    if (lastRow >= 0 && !m_aRows.empty()) {
        // With 10 rows and the last on-screen entry in row 9, the sweep wraps to row 0.
        m_nCursor = (lastRow + 1) % qsizetype(m_aRows.size());
        m_nSwept = 0; // one more full round from here, so rows above are served last
    }
}

void CSlThumbQueue::MarkTaken(qint32 entry)
{
    // Counted once however often it is marked, so Remaining stays exact.
    if (entry >= 0 && size_t(entry) < m_aTaken.size() && m_aRowOf[size_t(entry)] >= 0
        && !m_aTaken[size_t(entry)]) {
        m_aTaken[size_t(entry)] = 1;
        ++m_nTaken;
    }
}

qint32 CSlThumbQueue::Take(Role role)
{
    switch (role) {
    case Role::Screen:
        return TakeScreen();
    case Role::Rest:
        // A Rest worker gets nothing while any screen entry waits, even with sweep work left.
        return ScreenWaiting() ? -1 : TakeSwept();
    case Role::Any:
        break;
    }
    const qint32 entry = TakeScreen();
    return entry >= 0 ? entry : TakeSwept();
}

bool CSlThumbQueue::ScreenWaiting()
{
    // Screen entries taken since by the sweep or MarkTaken are dropped only when they reach the
    // front.
    while (!m_aFirst.empty() && m_aTaken[size_t(m_aFirst.front())])
        m_aFirst.pop_front();
    return !m_aFirst.empty();
}

qint32 CSlThumbQueue::TakeScreen()
{
    if (!ScreenWaiting())
        return -1;
    const qint32 entry = m_aFirst.front();
    m_aFirst.pop_front();
    m_aTaken[size_t(entry)] = 1;
    ++m_nTaken;
    return entry;
}

qint32 CSlThumbQueue::TakeSwept()
{
    const qsizetype count = qsizetype(m_aRows.size());
    // m_nSwept caps the loop at one round, so once all are taken it returns -1 after count steps.
    while (m_nSwept < count) {
        const qint32 entry = m_aRows[size_t(m_nCursor)];
        m_nCursor = (m_nCursor + 1) % count;
        ++m_nSwept;
        if (entry >= 0 && size_t(entry) < m_aTaken.size() && !m_aTaken[size_t(entry)]) {
            m_aTaken[size_t(entry)] = 1;
            ++m_nTaken;
            return entry;
        }
    }
    return -1;
}
