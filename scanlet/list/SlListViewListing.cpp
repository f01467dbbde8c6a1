// SPDX-License-Identifier: GPL-3.0-or-later
// The list view's listing requests and their results.
#include "scanlet/list/SlListView.h"

#include "common/PathText.h"
#include "common/PrintfText.h"
#include "scanlet/list/ListHost.h"
#include "scanlet/list/ListSettings.h"
#include "scanlet/archive/SlArchivePath.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlListExpand.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListTreeSize.h"
#include "scanlet/list/SlStrings.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QScrollBar>

void CSlListView::ShowFolder(const std::optional<QString> &path, bool byPath)
{
    if (path && !byPath)
        m_settings.m_strBrowseFolder = *path;
    // Archives: a file with an archive extension, or a path running through one.
    QString archivePath;
    QString archiveFolder;
    const bool archive = SplitArchivePath(path ? *path : m_strPendingPath, archivePath, archiveFolder);
    if (path && *path != m_strPendingPath) {
        m_watch.Watch(byPath || archive ? QString() : *path);
    } else if (path && !m_bForceRelist) {
        return; // the same folder again: not listed unless a refresh forced it
    }
    if (path)
        m_strPendingPath = *path;
    if (m_strPendingPath.isEmpty())
        return;
    m_bForceRelist = false;
    m_bUnsorted = false;
    m_host.SetTitle(path, true);
    m_host.ShowStatus(FormatPrintf(LoadSlString(IDS_SL_LISTING), {m_strPendingPath}));
    // An archive lists as kind 4 with Expand Subfolders off; otherwise Expand Subfolders and
    // folder sizes choose the kind.
    if (archive)
        m_pExpand->SetOn(false);
    const ListKind kind = archive ? LK_ARCHIVE : ListKindFor(m_strPendingPath);
    if (m_nKind != kind)
        SetListKind(kind);
    else if (m_strPendingPath != m_strCurrentFolder || kind == LK_EXPANDED)
        m_pModel->Clear(); // another folder: the old entries go at once
    if (kind == LK_EXPANDED) {
        m_pExpand->Start();
        return;
    }
    CSlListing::Request request;
    request.strPath = m_strPendingPath;
    request.bArchive = archive;
    request.strArchivePath = archivePath;
    request.strArchiveFolder = archiveFolder;
    StartListing(request);
}

void CSlListView::Relist()
{
    m_bForceRelist = true;
    ShowFolder();
}

void CSlListView::RefreshFolder(const QString &path)
{
    m_bForceRelist = true;
    ShowFolder(path);
}

void CSlListView::FolderChanged(const QString &path)
{
    if (m_nKind != LK_DRIVES && IsAtOrBelow(m_strPendingPath, path))
        m_bForceRelist = true;
}

void CSlListView::ShowDrives(DriveRoot root)
{
    m_watch.Watch({});
    m_settings.m_strBrowseFolder.clear();
    m_strPendingPath = DriveRootName(root);
    m_host.SetTitle(m_strPendingPath, false);
    SetListKind(LK_DRIVES);
    CSlListing::Request request;
    request.bDrives = true;
    request.root = root;
    StartListing(request);
    m_host.ShowFreeSpace({});
}

void CSlListView::StartListing(CSlListing::Request request)
{
    Q_EMIT ListingStarted();
    request.nGeneration = ++m_nGeneration;
    request.mask = m_mask;
    request.bHideDotFiles = !(m_settings.m_nViewStyle & VIEWSTYLE_SHOW_HIDDEN);
    request.nSortColumnKey = std::max(0, m_pModel->ColumnKey(m_nSortColumn));
    request.bDirection = m_bDirection;
    if (m_nKind == LK_FILES_WITH_USE)
        request.pFolderSums = m_pTreeSize->SumsOf(request.strPath);
    SetBusy(true);
    // Through the watch's thread, in order with the watch requests.
    m_watch.Run([listing = &m_listing, request] { listing->Start(request); });
    m_host.UpdateCommands();
}

void CSlListView::SetMask(const std::optional<QString> &text)
{
    m_mask.SetMask(text);
    m_host.UpdateCommands();
}

void CSlListView::ToggleMask()
{
    if (!m_mask.Toggle()) {
        m_host.FocusPathCombo(true); // no mask yet: the user types one into the path combo
        return;
    }
    ShowFolder();
    m_host.UpdateCommands();
}

void CSlListView::PollChanges()
{
    // A relist while a name is being edited would take the editor away, and one that restarts
    // a running listing would never end in a folder that changes faster than it is read: in
    // both cases the change waits for the next poll.
    if (m_bEditing || m_bBusy)
        return;
    // A refresh another pane asked for counts as a change; it never holds up the watch's own.
    if (!m_watch.TakeChanged() && !m_bForceRelist)
        return;
    const QList<int> rows = SelectedRows();
    if (rows.size() > 1)
        return; // the user's selection wins over showing the change
    if (rows.size() == 1)
        if (const CFindData *entry = m_pModel->EntryAt(rows.first()))
            m_strSelectName = entry->GetName();
    ShowFolder();
}

void CSlListView::OnListed(const std::shared_ptr<SlListResult> &result)
{
    if (result->nGeneration != m_nGeneration)
        return; // superseded by a newer request
    SetBusy(false);
    if (!result->bOk) {
        // Busy ends here too, so the next request is listed.
        m_pModel->Clear();
        m_strSelectName.clear();
        UpdateStatus();
        m_host.UpdateCommands();
        // An archive that cannot be read says why in libarchive's words.
        ShowError(result->strErrorText.isEmpty()
                      ? GetErrorText(result->nError)
                      : FormatPrintf(LoadSlString(IDS_SL_ARCHIVE_UNREADABLE), {result->strErrorText}));
        Q_EMIT ListingDone(false);
        return;
    }
    Q_EMIT ListingArrived(*result);
    ShowListing(*result);
    Q_EMIT ListingShown();
    m_strSelectName.clear();
    UpdateStatus();
    m_host.UpdateCommands();
    Q_EMIT ListingDone(true);
}

void CSlListView::ShowListing(SlListResult &result)
{
    if (result.bDrives) {
        m_pModel->SetDrives(result.aDrives);
        m_listing.StartDriveSpace(result.nGeneration, result.aDrives);
        return;
    }
    QScrollBar *scroll = ItemView()->verticalScrollBar();
    const bool sameFolder = result.strFolder == m_strCurrentFolder && m_pModel->EntryRowCount() > 0;
    const int scrollValue = scroll->value();
    m_strCurrentFolder = result.strFolder;
    m_strFreeSpace = result.strFreeSpace;
    m_nFileBytes = result.nFileBytes;
    m_pModel->SetListing(result.pList, std::move(result.aOrder), std::move(result.aShellInfo));
    m_bUnsorted = false;
    SetSortIndicator();
    const int row = m_strSelectName.isEmpty() ? -1 : m_pModel->RowOfName(m_strSelectName);
    if (row >= 0)
        SelectRow(row);
    else if (sameFolder)
        scroll->setValue(scrollValue);
    if (result.nSortColumnKey != m_pModel->ColumnKey(m_nSortColumn) || result.bDirection != m_bDirection)
        Resort(); // the header was clicked while the worker listed
}

void CSlListView::OnDriveSpace(quint64 generation, int index, const QString &total, const QString &free,
                               const QString &cluster)
{
    if (generation == m_nGeneration && m_nKind == LK_DRIVES)
        m_pModel->SetDriveSpace(index, total, free, cluster);
}
