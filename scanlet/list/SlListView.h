// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/list/DriveRoots.h"
#include "scanlet/list/ListFeatureHost.h"
#include "scanlet/list/SlChangeWatch.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/archive/SlFileMask.h"
#include "scanlet/fileops/SlFileOpJob.h"
#include "scanlet/list/SlListing.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CSlListArchives;
class CSlListDragDrop;
class CSlListDuplicates;
class CSlListExpand;
class CSlListModel;
class CSlListThumbs;
class CSlListTreeSize;
class CTreeSize;
class IListHost;
class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QMenu;
class QTableView;
class QTimer;
struct CListSettings;
struct FindDataPair;

// The browser's file list: a details view and a large-icon view over one model and one
// selection. Listing runs on a worker (CSlListing); the view shows the result in one swap.
// Each feature that decorates the list (thumbnails, archives, folder sizes, Expand Subfolders,
// duplicates, drag and drop) is a class of its own that the view owns and forwards to; they
// follow the listing through the signals below and reach the view only through
// IListFeatureHost. Everything here runs on the UI thread.
class CSlListView : public QWidget, private IListFeatureHost
{
    Q_OBJECT
public:
    using Hooks = SlListHooks;

    CSlListView(CListSettings &settings, IListHost &host, QWidget *parent = nullptr);
    ~CSlListView() override;

    void ShowFolder(const std::optional<QString> &path = std::nullopt, bool byPath = false);
    void ShowDrives(DriveRoot root);
    void SetMask(const std::optional<QString> &text);
    void ToggleMask();
    void PollChanges();
    void SetListKind(ListKind kind);
    void SetViewMode(int mode);           // 0 large icons, 1 details, 2 thumbnails
    void SelectAll(bool invert);
    void NewItem(bool folder);
    void StartRename();                   // F2
    void OpenFocusedItem();               // Enter while the list has the focus
    void ShowContextMenu();               // Shift+F10 (at the last selected item)
    QString GetCopyTitle() const;
    void PreselectFromPath(const QString &ancestor);
    void UpdateStatus() override;
    void SaveColumns();                   // widths/order into CListSettings (the frame saves at exit)
    int Kind() const override { return m_nKind; }
    int ViewMode() const { return m_nViewMode; }
    bool IsMaskActive() const { return m_mask.IsActive(); }
    QString MaskText() const { return m_mask.Text(); }
    bool IsBusy() const override { return m_bBusy; }
    // A large listing is being sorted off the UI thread; its order comes later.
    bool IsSorting() const { return m_listing.SortsRunning() > 0; }
    // The shown folder changed and PollChanges has not looked yet.
    bool IsChangePending() const { return m_watch.IsChangePending(); }
    bool IsStoppable() const override;
    bool IsExpandSubfolders() const;
    int SelectedCount() const override;
    bool CanRename() const;
    QString CurrentFolder() const override { return m_strCurrentFolder; }
    // The entry to select when the next listing is shown (the tree's Up, Back and Forward).
    void SetSelectName(const QString &name) { m_strSelectName = name; }
    QString SelectName() const { return m_strSelectName; }
    // Lists path even when it is the folder shown already.
    void RefreshFolder(const QString &path);
    // Another pane read path again or changed it (a drop, a Delete, a rename): the folder shown
    // is read again when it is path or lies below it, at the latest at the next poll.
    void FolderChanged(const QString &path);
    QAbstractItemView *ItemView() const override; // the view of the current mode (focus, tests)

    // The details view's header position of the sort column, and the direction flag.
    int SortColumn() const { return m_nSortColumn; }
    bool SortDirection() const { return m_bDirection; }
    CSlListModel *Model() const override { return m_pModel; }
    void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    const Hooks &CurrentHooks() const override { return m_hooks; }

    bool IsThumbnailMode() const override { return m_nViewMode & 0x2; }

    // The features.
    CSlListThumbs *Thumbs() const { return m_pThumbs.get(); }
    CSlListArchives *Archives() const { return m_pArchives.get(); }
    CSlListTreeSize *TreeSizes() const { return m_pTreeSize.get(); }
    CSlListDragDrop *DragDrop() const { return m_pDragDrop.get(); }

    // The frame's commands that belong to a feature.
    void ExtractHere();                   // the selected archives, or the one shown
    bool CanExtractHere() const;

Q_SIGNALS:
    // A listing was shown (or failed); for whoever waits for the list to settle.
    void ListingDone(bool ok);
    // An extraction ended and was reported (clean: nothing refused, nothing failed).
    void ExtractDone(bool clean);
    // For the features: a new listing replaces the one shown (its late results are dropped)...
    void ListingStarted();
    // ...its result is in, before the model takes it (result may still be changed)...
    void ListingArrived(SlListResult &result);
    // ...and the model shows it.
    void ListingShown();
    // Thumbnails were turned on or off.
    void ThumbnailModeChanged();

    // File operations, drag and drop, clipboard (SlListViewFileOps.cpp, SlListViewDrop.cpp).
public:
    void DeleteSelected(bool forGood = false); // 32781 (to the trash), Shift+Delete; after the question
    bool CanDelete() const;
    void CutOrCopySelection(bool cut);
    void Paste();                         // the clipboard's files into the shown folder
    bool CanPaste() const;
    QStringList SelectedPaths() const override;
    // An operation this view started has not reported back yet.
    bool IsFileOpBusy() const { return m_pFileOpJob->IsBusy(); }

private:
    bool StartListFileOp(int operation, const QStringList &paths, const QString &target,
                         const QHash<QString, quint32> &confirmedKinds = {}) override;
    void OnFileOpDone(int operation, bool anyDone, bool canceled);
    void SetOpCursor(bool busy);
    void AddFileOpActions(QMenu &menu, int where);
    // Duplicate files: the content comparison of pairs in folder, on this view's job; false
    // when another operation runs. EndCompare lets go of the pairs.
    bool StartCompare(const QString &folder, std::vector<FindDataPair> pairs) override;
    void EndCompare() override;

    CSlFileOpJob *m_pFileOpJob = nullptr;

    // Folder sizes, Expand Subfolders and duplicate files.
public:
    void TreeSize();                      // 32801: sizes of every folder of the shown file system
    void ToggleExpandSubfolders();        // 32808
    void Stop();                          // 32814: ends the work the stoppable flag stands for
    void SelectDuplicates();              // 32816
    bool CanSelectDuplicates() const;
    bool IsSizesKnown() const { return m_nKind == LK_FILES_WITH_USE; }
    const CTreeSize *FolderSizes() const;

private:
    ListKind ListKindFor(const QString &folder) const;
    QString StoppableStatus() const;
    void SetStoppable(bool stoppable) override;
    void EndStoppableUnlessRunning() override;

    // Status texts while stoppable work runs: it runs exactly while there is such work.
    QTimer *m_pStoppableTimer = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetupView(QAbstractItemView *view);
    void AttachModel(QAbstractItemView *view);
    void ApplyColumns();
    void SetSortIndicator();
    void OnHeaderClicked(int column);
    void Resort();
    void ApplyOrder(SlRowOrder order);
    void OnSorted(quint64 generation, const std::shared_ptr<const CSlFindFiles> &list,
                  const std::shared_ptr<SlRowOrder> &order);
    void ShowMenuAt(const QPoint &globalPos);
    void OnListed(const std::shared_ptr<SlListResult> &result);
    // Lists the pending folder again, even when it is the one shown.
    void Relist() override;
    // Selects the entry named by SetSelectName (if listed) and forgets the name.
    void SelectPendingName() override;
    void ShowListing(SlListResult &result);
    void OnDriveSpace(quint64 generation, int index, const QString &total, const QString &free,
                      const QString &cluster);
    void SetBusy(bool busy) override;
    void StartListing(CSlListing::Request request);
    void OpenItem(int row);
    bool OpenFile(int row);
    bool OpenWithDesktop(const QString &path, const QString &mimeType, quint64 size) const override;
    bool CommitLabel(int row, const QString &text);
    bool CommitNewItem(const QString &text);
    bool CommitRename(int row, const QString &text);
    void ShowErrorLater(const QString &text, bool reedit);
    void OnEditorClosed();
    void EditRow(int row);
    // Rows with column 0 selected, ascending.
    QList<int> SelectedRows() const override;
    int FirstSelectedRow() const override;
    void SelectRow(int row);
    // Selects exactly rows (ascending), as few ranges as there are runs of adjacent rows.
    void SelectSortedRows(const std::vector<int> &rows) override;
    void ShowError(const QString &text) override;
    void BuildContextMenu(QMenu &menu, const QList<int> &rows);

    Hooks m_hooks;
    CListSettings &m_settings;
    IListHost &m_host;
    CSlListModel *m_pModel = nullptr;
    QItemSelectionModel *m_pSelection = nullptr;
    QTableView *m_pDetails = nullptr;
    QListView *m_pIcons = nullptr;

    CSlListing m_listing;
    CSlChangeWatch m_watch;
    CSlFileMask m_mask;

    QString m_strCurrentFolder;
    QString m_strPendingPath;
    QString m_strSelectName;
    bool m_bForceRelist = true;   // the next listing of the same folder runs
    QString m_strFreeSpace;
    quint64 m_nFileBytes = 0;
    quint64 m_nGeneration = 0;
    quint64 m_nSortGeneration = 0;
    ListKind m_nKind = LK_NONE;
    int m_nViewMode = 1;
    int m_nSortColumn = 0;
    bool m_bDirection = false;
    bool m_bBusy = false;
    bool m_bUnsorted = false;
    bool m_bNewFolder = false;
    bool m_bEditing = false;    // an inline editor is open (editing starts only in EditRow)
    bool m_bReedit = false;     // a failed creation puts the placeholder back into editing

    // The rest of what the features ask (IListFeatureHost, SlListViewHost.cpp).
    quint64 Generation() const override { return m_nGeneration; }
    CListSettings &Settings() const override { return m_settings; }
    QWidget *Widget() override { return this; }
    QTableView *DetailsView() const override { return m_pDetails; }
    QListView *IconsView() const override { return m_pIcons; }
    bool IsEditing() const override { return m_bEditing; }
    QItemSelectionModel *Selection() const override { return m_pSelection; }
    void ShowStatus(const QString &text) override;
    void UpdateCommands() override;
    void NavigateTo(const QString &path) override;
    quint64 BeginGrowingListing() override;
    QString PendingFolder() const override { return m_strPendingPath; }
    const CSlFileMask &Mask() const override { return m_mask; }
    void SetShownFolder(const QString &folder) override { m_strCurrentFolder = folder; }
    void AddFileBytes(quint64 bytes) override { m_nFileBytes += bytes; }
    void SortGrownListing() override;
    void AnnounceListingDone(bool ok) override;

    // The features; made after the view's parts and destroyed before them.
    std::unique_ptr<CSlListThumbs> m_pThumbs;
    std::unique_ptr<CSlListArchives> m_pArchives;
    std::unique_ptr<CSlListTreeSize> m_pTreeSize;
    std::unique_ptr<CSlListExpand> m_pExpand;
    std::unique_ptr<CSlListDuplicates> m_pDuplicates;
    std::unique_ptr<CSlListDragDrop> m_pDragDrop;
};
