// SPDX-License-Identifier: GPL-3.0-or-later
// The list's file operations: Delete, the clipboard, and the end of an operation.
#include "scanlet/list/SlListView.h"

#include "common/PrintfText.h"
#include "common/PromptHandler.h"
#include "scanlet/list/ListHost.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/fileops/SlDeleteQuestion.h"
#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/fileops/SlFileOpRules.h"
#include "scanlet/list/SlListDuplicates.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListTreeSize.h"
#include "scanlet/list/SlStrings.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>

using namespace Qt::StringLiterals;

// Selected rows for which EntryAt has no entry give no path.
QStringList CSlListView::SelectedPaths() const
{
    QStringList paths;
    for (int row : SelectedRows())
        if (m_pModel->EntryAt(row))
            paths.append(m_pModel->FullPath(row));
    return paths;
}

bool CSlListView::CanDelete() const
{
    return m_nKind >= 0 && m_nKind != LK_DRIVES && SelectedCount() > 0 && !IsFileOpRunning();
}

void CSlListView::DeleteSelected(bool forGood)
{
    if (!CanDelete())
        return;
    const QStringList paths = SelectedPaths();
    if (paths.isEmpty())
        return;
    // What the user is asked about is what goes: each item as the kind it was listed as.
    QHash<QString, quint32> kinds;
    for (int row : SelectedRows())
        if (const CFindData *entry = m_pModel->EntryAt(row))
            kinds.insert(m_pModel->FullPath(row), entry->m_dwAttributes);
    // AskDeleteQuestion gives 0 when the user declines, and the operation to run otherwise.
    if (const int operation = AskDeleteQuestion(paths, forGood))
        StartListFileOp(operation, paths, QString(), kinds);
}

// The cluster size is 0 unless this is a delete or trash with folder sizes known, so only then
// does the job count freed space. Start fails while another operation runs; that is reported on
// the status line and the function returns false.
bool CSlListView::StartListFileOp(int operation, const QStringList &paths, const QString &target,
                                  const QHash<QString, quint32> &confirmedKinds)
{
    // Folder sizes: a Delete counts the clusters it frees, subtracted from the tree at its end.
    const bool removes = operation == FO_DELETE || operation == FO_TRASH;
    const quint32 cluster = removes && IsSizesKnown() ? m_pTreeSize->Cluster() : 0;
    if (!m_pFileOpJob->Start(operation, paths, target, cluster, confirmedKinds)) {
        m_host.ShowStatus(LoadSlString(IDS_SL_OP_RUNNING));
        return false;
    }
    SetOpCursor(true);
    m_host.UpdateCommands();
    return true;
}

// Applies to every item view under the list. Ending an operation leaves the cursor alone while the
// list is busy.
void CSlListView::SetOpCursor(bool busy)
{
    for (QAbstractItemView *view : findChildren<QAbstractItemView *>()) {
        if (busy)
            view->viewport()->setCursor(Qt::BusyCursor);
        else if (!m_bBusy)
            view->viewport()->unsetCursor();
    }
}

// A comparison hands its result to the duplicate search and returns without listing again. Any
// other operation that did something makes the list read again, keeping the scroll position.
void CSlListView::OnFileOpDone(int operation, bool anyDone, bool canceled)
{
    SetOpCursor(false);
    // Duplicate files: a comparison reports its result instead of listing again.
    if (operation == FO_COMPARE) {
        MarkDifferingCandidates(GetFileOpRequest());
        m_pDuplicates->OnCompared(anyDone, canceled);
        return;
    }
    // Folder sizes: the folders of a Delete lose what it freed.
    const FileOpRequest &request = GetFileOpRequest();
    if (anyDone && (operation == FO_DELETE || operation == FO_TRASH) && request.nClusterSize)
        m_pTreeSize->SubtractDeleted(m_strCurrentFolder, request.nAllocDone, request.nBytesDone);
    if (anyDone) {
        // The same place in the list after it is read again.
        const int top = ItemView()->verticalScrollBar()->value();
        // The connection drops after the first ListingDone, so only the relist this operation
        // causes restores the scroll value taken here.
        connect(this, &CSlListView::ListingDone, this, [this, top] {
            ItemView()->verticalScrollBar()->setValue(top);
        }, Qt::SingleShotConnection);
        PollChanges();
        m_bForceRelist = true;
        // The host may refresh itself; when it reports it did not, the folder is shown again here.
        if (!m_host.RefreshAfterFileOp())
            ShowFolder();
    }
    m_host.UpdateCommands();
}

void CSlListView::CutOrCopySelection(bool cut)
{
    const QStringList paths = SelectedPaths();
    // The cut flag goes into the clipboard data, and Paste reads it back to choose between move
    // and copy.
    if (!paths.isEmpty())
        QGuiApplication::clipboard()->setMimeData(MakeFileMimeData(paths, cut));
}

bool CSlListView::CanPaste() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return m_nKind >= 0 && m_nKind != LK_DRIVES && !m_strCurrentFolder.isEmpty() && data
        && !ReadFileMimeData(*data).isEmpty();
}

void CSlListView::Paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    bool cut = false;
    const QStringList paths = data ? ReadFileMimeData(*data, &cut) : QStringList();
    if (paths.isEmpty() || m_nKind < 0 || m_nKind == LK_DRIVES) {
        m_host.ShowStatus(LoadSlString(IDS_SL_NOTHING_TO_PASTE));
        return;
    }
    // FolderIntoItself returns the first path the shown folder lies inside, or is; pasting it
    // there is refused with that name.
    const QString inside = FolderIntoItself(paths, m_strCurrentFolder);
    if (!inside.isEmpty()) {
        ShowError(FormatPrintf(LoadSlString(IDS_SL_INTO_ITSELF), {inside}));
        return;
    }
    if (StartListFileOp(cut ? FO_MOVE : FO_COPY, paths, m_strCurrentFolder) && cut) {
        // A cut's paste: the clipboard empties once the files have moved.
        connect(m_pFileOpJob, &CSlFileOpJob::finished, this, [](int, bool anyDone, bool canceled) {
            if (anyDone && !canceled)
                QGuiApplication::clipboard()->clear();
        }, Qt::SingleShotConnection);
    }
}

// where: 0 before Copy (Cut), 1 after Copy (Paste), 2 after Rename (Delete).
void CSlListView::AddFileOpActions(QMenu &menu, int where)
{
    // Any value other than 0 or 1 adds Delete.
    switch (where) {
    case 0:
        menu.addAction(LoadSlString(IDS_SL_MENU_CUT), this, [this] { CutOrCopySelection(true); })
            ->setObjectName(u"actionCut"_s);
        break;
    case 1: {
        QAction *paste = menu.addAction(LoadSlString(IDS_SL_MENU_PASTE), this, &CSlListView::Paste);
        paste->setObjectName(u"actionPaste"_s);
        // Paste stays disabled while an operation runs, even when the clipboard holds files.
        paste->setEnabled(CanPaste() && !IsFileOpRunning());
        break;
    }
    default: {
        QAction *remove = menu.addAction(LoadSlString(IDS_SL_MENU_DELETE), this, [this] { DeleteSelected(); });
        remove->setObjectName(u"actionDelete"_s);
        remove->setEnabled(CanDelete());
        break;
    }
    }
}

// Same start-up as StartListFileOp, for a comparison of file pairs; fails while another operation
// runs.
bool CSlListView::StartCompare(const QString &folder, std::vector<FindDataPair> pairs)
{
    if (!m_pFileOpJob->StartCompare(folder, std::move(pairs)))
        return false;
    SetOpCursor(true);
    m_host.UpdateCommands();
    return true;
}

void CSlListView::EndCompare()
{
    FileOpRequest &request = GetFileOpRequest();
    // The pairs are cleared only when the request belongs to this job, is a comparison and nothing
    // is running, because a running comparison still reads them.
    if (request.pOwner == m_pFileOpJob && request.nOperation == FO_COMPARE && !IsFileOpRunning())
        request.aPairs.clear();
}
