// SPDX-License-Identifier: GPL-3.0-or-later
// The list view's selection commands and status texts.
#include "scanlet/list/SlListView.h"

#include "common/PathText.h"
#include "common/PrintfText.h"
#include "scanlet/list/ListHost.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListTreeSize.h"
#include "scanlet/list/SlStrings.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

QList<int> CSlListView::SelectedRows() const
{
    // Rows are selected whole, so the ranges that hold column 0 name every selected row once.
    QList<int> rows;
    const int placeholder = m_pModel->PlaceholderRow();
    for (const QItemSelectionRange &range : m_pSelection->selection()) {
        // A range that does not start at column 0 is skipped, so a row is counted only through its
        // column-0 range.
        if (range.left() != 0)
            continue;
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (row != placeholder)
                rows.append(row);
    }
    // Sorting gives callers ascending rows; for example, selecting 9 and then 2 returns {2, 9}.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CSlListView::SelectedCount() const
{
    const int placeholder = m_pModel->PlaceholderRow();
    int count = 0;
    for (const QItemSelectionRange &range : m_pSelection->selection()) {
        if (range.left() != 0)
            continue;
        // SelectedCount matches SelectedRows().size() without building the list: a range covering
        // rows 3 to 7 with the placeholder at 5 adds 5 and then removes 1, giving 4.
        count += range.height();
        if (placeholder >= range.top() && placeholder <= range.bottom())
            --count;
    }
    return count;
}

int CSlListView::FirstSelectedRow() const
{
    int first = -1;
    const int placeholder = m_pModel->PlaceholderRow();
    // Only range tops are compared, and a range whose top is the placeholder is skipped whole; the
    // result is -1 when no range qualifies.
    for (const QItemSelectionRange &range : m_pSelection->selection())
        if (range.left() == 0 && range.top() != placeholder && (first < 0 || range.top() < first))
            first = range.top();
    return first;
}

void CSlListView::SelectRow(int row)
{
    const QModelIndex index = m_pModel->index(row, 0);
    // ClearAndSelect with Rows makes this the only selected row and also the current one, which
    // OpenFocusedItem and the menu anchor rely on.
    m_pSelection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ItemView()->scrollTo(index);
}

void CSlListView::SelectSortedRows(const std::vector<int> &unsortedRows)
{
    std::vector<int> rows = unsortedRows;
    std::sort(rows.begin(), rows.end());
    QItemSelection selection;
    const int lastColumn = m_pModel->columnCount() - 1;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        // Consecutive rows are merged into one range across all columns; for example {7, 3, 4, 5}
        // becomes ranges 3 to 5 and 7 to 7. The current index is left unchanged.
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(m_pModel->index(rows[i], 0), m_pModel->index(rows[j], lastColumn));
        i = j + 1;
    }
    m_pSelection->select(selection, QItemSelectionModel::ClearAndSelect);
}

void CSlListView::SelectPendingName()
{
    if (m_strSelectName.isEmpty())
        return;
    const int row = m_pModel->RowOfName(m_strSelectName);
    if (row >= 0)
        SelectRow(row);
    // The name is cleared whether or not a row was found, so a pending selection is tried only
    // once.
    m_strSelectName.clear();
}

bool CSlListView::CanRename() const
{
    return m_nKind >= 0 && m_nKind != LK_DRIVES && SelectedCount() == 1;
}

void CSlListView::SelectAll(bool invert)
{
    const int rows = m_pModel->EntryRowCount();
    if (rows > 0) {
        // Invert toggles every entry row, so selected rows become unselected and the others become
        // selected. UpdateStatus runs even when the list is empty.
        const QItemSelection all(m_pModel->index(0, 0), m_pModel->index(rows - 1, m_pModel->columnCount() - 1));
        m_pSelection->select(all, invert ? QItemSelectionModel::Toggle : QItemSelectionModel::ClearAndSelect);
    }
    UpdateStatus();
}

QString CSlListView::GetCopyTitle() const
{
    const int row = FirstSelectedRow();
    const CFindData *entry = m_pModel->EntryAt(row);
    if (!entry)
        return {};
    // A folder's size is 0, or its kilobytes when its size is known.
    const quint64 size = entry->IsDirectory() && m_nKind == LK_FILES_WITH_USE
        ? m_pTreeSize->FolderKBOf(m_pModel->EntryIndex(row)) : entry->m_nFileSize;
    // The result is the formatted size, one space, then the name, for example "1,024 notes.txt" if
    // FormatNumber groups digits that way.
    return FormatNumber(size) + u' ' + entry->GetName();
}

void CSlListView::PreselectFromPath(const QString &ancestor)
{
    // Going back to an ancestor selects the child that leads to where the list was.
    if (m_strCurrentFolder.size() <= ancestor.size() || !m_strCurrentFolder.startsWith(ancestor))
        return;
    // With current "/a/b/c/d" and ancestor "/a/b", rest is "/c/d", then "c/d", and "c" is picked.
    // With ancestor "/", rest is already "a/b/c/d" and "a" is picked.
    QString rest = m_strCurrentFolder.mid(ancestor.size());
    if (!EndsWithSlash(ancestor)) {
        if (!rest.startsWith(u'/'))
            return; // "/a/bc" is no child of "/a/b"
        rest.remove(0, 1);
    }
    // ShowListing and SelectPendingName read this name once the ancestor's listing has arrived.
    m_strSelectName = rest.section(u'/', 0, 0);
}

void CSlListView::UpdateStatus()
{
    const int rows = m_pModel->EntryRowCount();
    QString text;
    // Expand Subfolders, Tree Size and the duplicate search report their progress once the
    // list holds something; an empty list says so first.
    if (rows > 0 && IsStoppable()) {
        m_host.ShowStatus(StoppableStatus());
        m_host.ShowFreeSpace({});
        return;
    }
    if (rows == 0) {
        text = LoadSlString(IDS_SL_NO_OBJECTS);
    } else if (m_nKind == LK_DRIVES) {
        text = FormatPrintf(LoadSlString(IDS_SL_OBJECTS), {QString::number(rows)});
    } else {
        const QList<int> selected = SelectedRows();
        quint64 bytes = 0;
        quint64 folderKB = 0;
        // With no selection, the total uses the file bytes counted when the listing was made, not
        // a fresh sum over the rows.
        if (selected.isEmpty()) {
            bytes = m_nFileBytes;
            folderKB = m_nKind == LK_FILES_WITH_USE ? m_pTreeSize->FolderKB() : 0; // folder sizes
        } else {
            for (int row : selected) {
                const CFindData *entry = m_pModel->EntryAt(row);
                // EntryAt is dereferenced here without a check, so every selected row is expected
                // to hold an entry in a non-drive list.
                if (!entry->IsDirectory())
                    bytes += entry->m_nFileSize;
                else if (m_nKind == LK_FILES_WITH_USE)
                    folderKB += m_pTreeSize->FolderKBOf(m_pModel->EntryIndex(row));
            }
        }
        // File bytes are rounded up to whole kilobytes before folder kilobytes are added: 1025
        // bytes gives 2, 1024 gives 1, and 0 gives 0.
        const quint64 totalKB = bytes / 1024 + (bytes % 1024 ? 1 : 0) + folderKB;
        text = selected.isEmpty()
            ? FormatPrintf(LoadSlString(IDS_SL_OBJECTS_TOTAL), {QString::number(rows), FormatNumber(totalKB)})
            : FormatPrintf(LoadSlString(IDS_SL_OBJECTS_SELECTED), {QString::number(selected.size()), FormatNumber(totalKB)});
    }
    m_host.ShowStatus(text);
    // Free space is cleared while a stoppable job runs, for drives, and inside archives, where no
    // free-space text is produced.
    const bool showFree = !IsStoppable() && m_nKind != LK_DRIVES && m_nKind != LK_ARCHIVE;
    m_host.ShowFreeSpace(showFree ? m_strFreeSpace : QString());
}
