// SPDX-License-Identifier: GPL-3.0-or-later
// Opening entries and the context menu.
#include "scanlet/list/SlListView.h"

#include "common/PrintfText.h"
#include "scanlet/list/ListHost.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/fileops/SlFileOpRules.h"
#include "scanlet/list/SlDesktop.h"
#include "scanlet/list/SlListArchives.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlOpenWithMenu.h"
#include "scanlet/list/SlStrings.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

// Below this size a file the desktop cannot open is offered to the text editor.
constexpr quint64 TEXT_FALLBACK_MAX = 1048576;

} // namespace

void CSlListView::OpenFocusedItem()
{
    // The current item when it is selected or nothing is (reached by keys alone), else the first
    // selected one.
    const QModelIndex current = m_pSelection->currentIndex();
    const int first = FirstSelectedRow();
    // When nothing is selected and there is no current item, first is -1 and OpenItem returns
    // without doing anything.
    OpenItem(current.isValid() && (first < 0 || m_pSelection->isSelected(current)) ? current.row() : first);
}

void CSlListView::OpenItem(int row)
{
    // A negative row and the model's placeholder row open nothing.
    if (row < 0 || row == m_pModel->PlaceholderRow())
        return;
    if (m_nKind == LK_DRIVES) {
        // A drive row with no model item or an empty path opens nothing; the host navigates to any
        // other drive instead of the list opening it.
        if (const DriveItem *drive = m_pModel->DriveAt(row); drive && !drive->strPath.isEmpty())
            m_host.NavigateTo(drive->strPath);
        return;
    }
    const CFindData *entry = m_pModel->EntryAt(row);
    if (!entry)
        return;
    // A folder, or a link to one: the tree goes there and lists it.
    if (entry->IsDirectory()) {
        m_host.NavigateTo(m_pModel->FullPath(row));
        return;
    }
    // Archive handling gets the first chance at a file, and the desktop is tried only when it
    // declines the row.
    if (m_pArchives->OpenItem(row))
        return;
    // An error shows only when every open attempt fails and the host supplied a showError hook.
    if (!OpenFile(row) && m_hooks.showError)
        m_hooks.showError(this, FormatPrintf(LoadSlString(IDS_SL_OPEN_NO_APP), {entry->GetName()}));
}

bool CSlListView::OpenFile(int row)
{
    // EntryAt is dereferenced without a check, so the row must hold an entry, as OpenItem has
    // already confirmed.
    return OpenWithDesktop(m_pModel->FullPath(row), m_pModel->MimeName(row), m_pModel->EntryAt(row)->m_nFileSize);
}

bool CSlListView::OpenWithDesktop(const QString &path, const QString &mimeType, quint64 size) const
{
    if (m_hooks.openFile && m_hooks.openFile(path, mimeType))
        return true;
    // The desktop hook is tried first; the text fallback needs a size strictly below the limit, so
    // a 1048575-byte file qualifies and a 1048576-byte one does not.
    return size < TEXT_FALLBACK_MAX && m_hooks.openAsText && m_hooks.openAsText(path);
}

void CSlListView::ShowContextMenu()
{
    const QList<int> rows = SelectedRows();
    // No menu appears for drives, for a view with no list kind yet, or when nothing is selected.
    if (m_nKind == LK_DRIVES || m_nKind < 0 || rows.isEmpty())
        return;
    const QModelIndex current = m_pSelection->currentIndex();
    // The menu is placed at the current row when it is selected, otherwise at the last selected
    // row, which is the highest because SelectedRows sorts.
    const int row = current.isValid() && m_pSelection->isSelected(current) ? current.row() : rows.last();
    QAbstractItemView *view = ItemView();
    const QRect rect = view->visualRect(m_pModel->index(row, 0));
    ShowMenuAt(view->viewport()->mapToGlobal(rect.center()));
}

void CSlListView::ShowMenuAt(const QPoint &globalPos)
{
    // The previous menu is looked up by object name and deleted, so at most one is open;
    // WA_DeleteOnClose frees the new one once it closes.
    delete findChild<QMenu *>(u"listContextMenu"_s, Qt::FindDirectChildrenOnly);
    auto *menu = new QMenu(this);
    menu->setObjectName(u"listContextMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    BuildContextMenu(*menu, SelectedRows());
    menu->popup(globalPos);
}

void CSlListView::BuildContextMenu(QMenu &menu, const QList<int> &rows)
{
    const QModelIndex current = m_pSelection->currentIndex();
    // Open acts on this anchor: the current row when it is selected, otherwise the lowest selected
    // row.
    const int anchor = current.isValid() && m_pSelection->isSelected(current) ? current.row() : rows.first();
    QStringList paths;
    for (int row : rows)
        paths.append(m_pModel->FullPath(row));

    // The row number is captured when the menu is built, so Open acts on that row even if the
    // selection changes while the menu is open.
    QAction *open = menu.addAction(LoadSlString(IDS_SL_MENU_OPEN), this, [this, anchor] { OpenItem(anchor); });
    open->setObjectName(u"actionOpen"_s);

    // Open With takes its choices from the anchor's MIME type but passes every selected path.
    AddOpenWithMenu(menu, this, m_pModel->MimeName(anchor), paths);

    menu.addSeparator();
    // Groups 0, 1 and 2 of file operations are placed around Copy, Copy Path and Rename in that
    // order.
    AddFileOpActions(menu, 0);
    // The paths are captured by value, so the clipboard receives the selection as it was when the
    // menu opened.
    menu.addAction(LoadSlString(IDS_SL_MENU_COPY), this, [paths] {
            QGuiApplication::clipboard()->setMimeData(MakeCopyMimeData(paths));
        })->setObjectName(u"actionCopy"_s);
    AddFileOpActions(menu, 1);
    menu.addAction(LoadSlString(IDS_SL_MENU_COPY_PATH), this, [paths] {
            QGuiApplication::clipboard()->setText(paths.join(u'\n'));
        })->setObjectName(u"actionCopyPath"_s);
    QAction *rename = menu.addAction(LoadSlString(IDS_SL_MENU_RENAME), this, &CSlListView::StartRename);
    rename->setObjectName(u"actionRename"_s);
    rename->setEnabled(CanRename());
    AddFileOpActions(menu, 2);

    // Archives: Extract Here.
    if (CanExtractHere()) {
        menu.addAction(LoadSlString(IDS_SL_MENU_EXTRACT), this, &CSlListView::ExtractHere)
            ->setObjectName(u"actionExtractHere"_s);
    }

    menu.addSeparator();
    menu.addAction(LoadSlString(IDS_SL_MENU_TERMINAL), this, [this] {
            const QString program = TerminalProgram();
            // The terminal starts in the listed folder, not the selected entry's. Without a
            // startDetached hook nothing happens, and an error shows only if the start fails and
            // showError exists.
            if (m_hooks.startDetached && !m_hooks.startDetached(program, m_strCurrentFolder) && m_hooks.showError)
                m_hooks.showError(this, FormatPrintf(LoadSlString(IDS_SL_NO_TERMINAL), {program}));
        })->setObjectName(u"actionTerminal"_s);
}
