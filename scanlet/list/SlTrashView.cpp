// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlTrashView.h"

#include "common/PathText.h"
#include "common/PrintfText.h"
#include "common/PromptHandler.h"
#include "common/platform/Errors.h"
#include "scanlet/fileops/SlFileOpJob.h"
#include "scanlet/list/SlStrings.h"

#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Column indices of the trash list, in the same order as the header labels set in the constructor.
enum TrashColumn { TC_NAME, TC_PLACE, TC_DATE, TC_SIZE };
}

CSlTrashView::CSlTrashView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"trashView"_s);
    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(u"trashList"_s);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pList->setHeaderLabels({LoadSlString(IDS_SL_HEADER_NAME), LoadSlString(IDS_SL_TRASH_HEADER_PLACE),
                              LoadSlString(IDS_SL_TRASH_HEADER_DELETED), LoadSlString(IDS_SL_HEADER_SIZE)});
    // Only the original-place column stretches with the view; the others keep their own widths.
    m_pList->header()->setSectionResizeMode(TC_PLACE, QHeaderView::Stretch);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pList);
    // Focus given to the view goes on to the list.
    setFocusProxy(m_pList);
    // A single delete job serves both Delete for Good and Empty Trash; its finished signal leads
    // to OnDeleted.
    m_pJob = new CSlFileOpJob(this);
    connect(m_pJob, &CSlFileOpJob::finished, this, &CSlTrashView::OnDeleted);
    connect(m_pList, &QWidget::customContextMenuRequested, this, &CSlTrashView::ShowMenuAt);
}

CSlTrashView::~CSlTrashView() = default;

void CSlTrashView::Refresh()
{
    // The trashes of other mounts are looked for on the worker: a dead share blocks only it.
    std::shared_ptr<CWorkerTicket> ticket = m_mailbox.Open();
    StartWorkerThread(u"trash list"_s, [this, ticket] {
        // Runs on the worker thread, so it touches no widget; the items reach the UI thread only
        // through the ticket.
        QList<TrashItem> items = ListTrash(TrashFolders());
        // Delivered only while this view and this run are alive.
        ticket->Post([this, items = std::move(items)] { OnListed(items); });
    });
}

void CSlTrashView::OnListed(const QList<TrashItem> &items)
{
    // m_items keeps the order the rows are made in, so row n of the list is m_items[n];
    // SelectedItems depends on this.
    m_items = items;
    // Clearing first drops every old row, so rows and items stay one to one.
    m_pList->clear();
    const QLocale locale;
    for (const TrashItem &item : std::as_const(m_items)) {
        auto *row = new QTreeWidgetItem(m_pList);
        row->setText(TC_NAME, item.strName);
        row->setText(TC_PLACE, ParentFolder(item.strOriginalPath));
        // An item without a valid deletion date gets an empty Date cell.
        if (item.deletionDate.isValid())
            row->setText(TC_DATE, locale.toString(item.deletionDate, QLocale::ShortFormat));
        row->setText(TC_SIZE, FormatNumber(item.nSize));
        row->setTextAlignment(TC_SIZE, Qt::AlignRight | Qt::AlignVCenter);
    }
    Q_EMIT Listed();
}

QList<TrashItem> CSlTrashView::SelectedItems() const
{
    QList<TrashItem> items;
    // The loop stops at the shorter of rows and items, so it never reads past the end of m_items.
    for (int row = 0; row < m_pList->topLevelItemCount() && row < m_items.size(); ++row)
        if (m_pList->topLevelItem(row)->isSelected())
            items.append(m_items[row]);
    return items;
}

bool CSlTrashView::HasSelection() const
{
    return !m_pList->selectedItems().isEmpty();
}

bool CSlTrashView::IsBusy() const
{
    return m_pJob->IsBusy();
}

// Restores each selected item in turn, then lists the trash again whatever came of it.
void CSlTrashView::RestoreSelected()
{
    QStringList folders;
    for (const TrashItem &item : SelectedItems()) {
        bool restored = RestoreTrashItem(item);
        // Never over what is there now: another free name, if the user agrees.
        if (!restored && Platform::GetLastError() == ERROR_ALREADY_EXISTS) {
            const QString other = FreeNameBeside(item.strOriginalPath);
            // The question shows the full original path but only the base name and extension of
            // the free name.
            const QString question = FormatPrintf(LoadSlString(IDS_SL_TRASH_RESTORE_EXISTS),
                                                  {item.strOriginalPath, SplitPathParts(other, SPLIT_BASE | SPLIT_EXT)});
            // Answering no skips this item with no error message.
            if (!GetPromptHandler()->ConfirmYesNo(LoadSlString(IDS_SL_TRASH_RESTORE), question))
                continue;
            restored = RestoreTrashItem(item, other);
        }
        // Each restored item's parent folder is collected so that views of those folders can be
        // updated.
        if (restored) {
            folders.append(ParentFolder(item.strOriginalPath));
            continue;
        }
        // Any other failure, including a failed second try under the free name, is reported, and
        // the loop goes on with the next item.
        GetPromptHandler()->ShowMessage(LoadSlString(IDS_SL_TRASH_RESTORE),
                                        FormatPrintf(LoadSlString(IDS_SL_TRASH_RESTORE_FAILED),
                                                     {item.strOriginalPath, GetErrorText(0)}));
    }
    // FoldersChanged fires once for all restored items, and not at all when none was restored.
    if (!folders.isEmpty())
        Q_EMIT FoldersChanged(folders);
    Refresh();
}

void CSlTrashView::DeleteSelected()
{
    // With nothing selected no question is asked.
    const QList<TrashItem> items = SelectedItems();
    if (!items.isEmpty())
        DeleteForGood(items, FormatPrintf(LoadSlString(IDS_SL_DELETE_QUESTION), {QString::number(items.size())}));
}

void CSlTrashView::EmptyTrash()
{
    // An empty list asks nothing; otherwise every listed item is deleted, and the question gives
    // their count.
    if (!m_items.isEmpty())
        DeleteForGood(m_items, FormatPrintf(LoadSlString(IDS_SL_TRASH_EMPTY_QUESTION), {QString::number(m_items.size())}));
}

void CSlTrashView::DeleteForGood(const QList<TrashItem> &items, const QString &question)
{
    // While a job runs nothing new starts and no question is asked; answering no leaves everything
    // as it is.
    if (IsBusy() || !GetPromptHandler()->ConfirmYesNo(LoadSlString(IDS_SL_DELETE_CAPTION), question))
        return;
    QStringList paths;
    for (const TrashItem &item : items)
        paths.append(item.strTrashPath);
    // The items are kept before the job starts so that OnDeleted knows what was meant to go; if
    // Start refuses they are cleared again.
    m_deleting = items;
    if (!m_pJob->Start(FO_DELETE, paths, {}))
        m_deleting.clear();
}

void CSlTrashView::OnDeleted()
{
    // A description goes with its item; one whose item is still there (skipped) stays.
    RemoveOrphanDescriptions(std::exchange(m_deleting, {}));
    // Listing again shows what is left, skipped items included.
    Refresh();
}

// The menu is built anew each time, its actions enabled by the current selection and whether a job
// runs.
void CSlTrashView::ShowMenuAt(const QPoint &pos)
{
    QMenu menu(this);
    QAction *restore = menu.addAction(LoadSlString(IDS_SL_TRASH_RESTORE), this, &CSlTrashView::RestoreSelected);
    restore->setObjectName(u"actionRestore"_s);
    QAction *remove = menu.addAction(LoadSlString(IDS_SL_TRASH_DELETE), this, &CSlTrashView::DeleteSelected);
    remove->setObjectName(u"actionDeleteForGood"_s);
    restore->setEnabled(HasSelection() && !IsBusy());
    remove->setEnabled(HasSelection() && !IsBusy());
    menu.addSeparator();
    QAction *empty = menu.addAction(LoadSlString(IDS_SL_TRASH_EMPTY), this, &CSlTrashView::EmptyTrash);
    empty->setObjectName(u"actionEmptyTrash"_s);
    empty->setEnabled(!IsEmpty() && !IsBusy());
    // exec blocks until the menu closes; pos is in the list's viewport coordinates, hence the
    // mapping from the viewport.
    menu.exec(m_pList->viewport()->mapToGlobal(pos));
}
