// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/list/DriveRoots.h"
#include "scanlet/list/SlChangeWatch.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/archive/SlExtractJob.h"
#include "scanlet/archive/SlFileMask.h"
#include "scanlet/fileops/SlDragSession.h"
#include "scanlet/fileops/SlFileOpJob.h"
#include "scanlet/list/SlListing.h"
#include "scanlet/thumbs/SlThumbLoader.h"
#include "scanlet/sizes/TreeSize.h"

#include <QHash>
#include <QIcon>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CSlExpandListing;
class CSlListModel;
class CTreeSizeCalc;
class QTimer;
struct SlExpandBatch;
class IListHost;
class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QStackedLayout;
class QTableView;
class QTemporaryDir;
struct CListSettings;

// The browser's file list: a details view and a large-icon view over one model and one
// selection. Listing runs on a worker (CSlListing); the view shows the result in one swap.
// Everything here runs on the UI thread.
class CSlListView : public QWidget
{
    Q_OBJECT
public:
    // What the view asks of the desktop; tests replace these.
    struct Hooks {
        std::function<void(QWidget *parent, const QString &text)> showError;
        // the desktop's default application for the type; false when it has none
        std::function<bool(const QString &path, const QString &mimeType)> openFile;
        std::function<bool(const QString &path)> openAsText;   // the desktop's text editor
        std::function<bool(const QString &program, const QString &folder)> startDetached;
        // Folder sizes and duplicates: an information box with an OK button.
        std::function<void(QWidget *parent, const QString &text)> showInfo;
        // The root of the file system that holds folder (what Tree Size computes); none: the
        // mount point. Tests treat a temporary folder as a drive of its own.
        std::function<QString(const QString &folder)> mountPointOf;
    };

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
    void UpdateStatus();
    void SaveColumns();                   // widths/order into CListSettings (the frame saves at exit)
    int Kind() const { return m_nKind; }
    int ViewMode() const { return m_nViewMode; }
    bool IsMaskActive() const { return m_mask.IsActive(); }
    QString MaskText() const { return m_mask.Text(); }
    bool IsBusy() const { return m_bBusy; }
    // The shown folder changed and PollChanges has not looked yet.
    bool IsChangePending() const { return m_watch.IsChangePending(); }
    bool IsStoppable() const { return m_bStoppable; }
    bool IsExpandSubfolders() const { return m_bExpandSubfolders; }
    int SelectedCount() const;
    bool CanRename() const;
    QString CurrentFolder() const { return m_strCurrentFolder; }
    // The entry to select when the next listing is shown (the tree's Up, Back and Forward).
    void SetSelectName(const QString &name) { m_strSelectName = name; }
    QString SelectName() const { return m_strSelectName; }
    // Lists path even when it is the folder shown already.
    void RefreshFolder(const QString &path);
    // Another pane read path again or changed it (a drop, a Delete, a rename): the folder shown
    // is read again when it is path or lies below it, at the latest at the next poll.
    void FolderChanged(const QString &path);
    QAbstractItemView *ItemView() const;  // the view of the current mode (focus, tests)

    // The details view's header position of the sort column, and the direction flag.
    int SortColumn() const { return m_nSortColumn; }
    bool SortDirection() const { return m_bDirection; }
    CSlListModel *Model() const { return m_pModel; }
    void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    const Hooks &CurrentHooks() const { return m_hooks; }

    // Archives (SlListViewArchive.cpp).
    // Extract Here: the selected archives, each into a folder of its name beside it; in an
    // archive listing the whole shown archive (not while the focused list has a selection).
    void ExtractHere();
    bool CanExtractHere() const;
    int ExtractsRunning() const;
    // Icons and thumbnails.
    bool IsThumbnailMode() const { return m_nViewMode & 0x2; }
    CSlThumbLoader *ThumbLoader() const { return m_pLoader; }
    // The thumbnail cache (the desktop's by default).
    void SetThumbCacheRoot(const QString &root) { m_strThumbCacheRoot = root; }
    QString ThumbCacheRoot() const { return m_strThumbCacheRoot; }
    // At most this many pictures are kept; those farthest from the screen are dropped and
    // made again (from the cache) when they are scrolled to.
    void SetMaxTiles(int count) { m_nMaxTiles = count; }

Q_SIGNALS:
    // A listing was shown (or failed); for whoever waits for the list to settle.
    void ListingDone(bool ok);
    // An extraction ended and was reported (clean: nothing refused, nothing failed).
    void ExtractDone(bool clean);

    // File operations, drag and drop, clipboard (SlListViewFileOps.cpp, SlListViewDrop.cpp).
public:
    void DeleteSelected(bool forGood = false); // 32781 (to the trash), Shift+Delete; after the question
    bool CanDelete() const;
    void CutOrCopySelection(bool cut);
    void Paste();                         // the clipboard's files into the shown folder
    bool CanPaste() const;
    QStringList SelectedPaths() const;
    // An operation this view started has not reported back yet.
    bool IsFileOpBusy() const { return m_pFileOpJob->IsBusy(); }
    int DropHighlightRow() const { return m_nDropRow; }

private:
    bool FilterDragDrop(QObject *watched, QEvent *event);
    QAbstractItemView *ViewOfViewport(QObject *watched) const;
    void StartFileDrag(QAbstractItemView *view);
    // The drop's target folder at pos (a folder item, else the shown folder) and its effect;
    // refusal: Qt::IgnoreAction with the reason in refusal.
    Qt::DropAction DropEffectAt(QAbstractItemView *view, const QPointF &pos, Qt::KeyboardModifiers modifiers,
                                Qt::DropActions possible, QString &target, QString &refusal);
    void OnDragMove(QAbstractItemView *view, QDragMoveEvent *event);
    void OnDrop(QAbstractItemView *view, QDropEvent *event);
    void SetDropRow(QAbstractItemView *view, int row);
    bool StartListFileOp(int operation, const QStringList &paths, const QString &target,
                         const QHash<QString, quint32> &confirmedKinds = {});
    void OnFileOpDone(int operation, bool anyDone, bool canceled);
    void SetOpCursor(bool busy);
    void AddFileOpActions(QMenu &menu, int where);

    CSlDragSession m_drag{DROP_ON_LIST};  // the drag over the view
    QPoint m_dragPressPos{-1, -1};        // left button press on an item; (-1,-1) none
    int m_nDropRow = -1;
    QWidget *m_pDropHighlight = nullptr;
    bool m_bDragSourceHere = false;
    CSlFileOpJob *m_pFileOpJob = nullptr;
    bool m_bClearCutOnDone = false;       // a cut's paste: the clipboard empties once moved

    // Folder sizes, Expand Subfolders and duplicate files (SlListViewSizes.cpp,
    // SlListViewExpand.cpp, SlListViewDuplicates.cpp).
public:
    void TreeSize();                      // 32801: sizes of every folder of the shown file system
    void ToggleExpandSubfolders();        // 32808
    void Stop();                          // 32814: ends the work the stoppable flag stands for
    void SelectDuplicates();              // 32816
    bool CanSelectDuplicates() const;
    bool IsSizesKnown() const { return m_nKind == LK_FILES_WITH_USE; }
    bool IsTreeSizeRunning() const;
    const CTreeSize *FolderSizes() const { return m_pTreeSize.get(); }
    // After a Delete in folder: folder and the folders above it lose the freed amounts.
    void SubtractDeleted(const QString &folder, quint64 allocBytes, quint64 dataBytes);

private:
    ListKind ListKindFor(const QString &folder) const;
    void ApplyFolderSizes(SlListResult &result);
    QString UseTextOf(qint64 entryIndex) const;
    QString StoppableStatus() const;
    void SetStoppable(bool stoppable);
    void OnTreeSizeDone(std::shared_ptr<CTreeNode> node);
    void StartExpanded();
    void OnExpandBatch(const std::shared_ptr<SlExpandBatch> &batch);
    void EndExpanded(const SlExpandBatch &last);
    void StopExpandedWalk();
    void SelectEntries(const std::vector<qint64> &entries);
    void StartDuplicateHashes(std::vector<qint64> entries);
    void OnDuplicateHashes(quint64 generation, std::shared_ptr<std::vector<quint64>> hashes);
    void StartDuplicateCompare(const std::vector<quint64> &hashes);
    void OnDuplicatesCompared(bool anyDone, bool canceled);
    void FinishDuplicates();

    std::unique_ptr<CTreeSize> m_pTreeSize;
    CTreeSizeCalc *m_pTreeCalc = nullptr;
    CSlExpandListing *m_pExpand = nullptr;
    QTimer *m_pStoppableTimer = nullptr;   // status texts while stoppable work runs
    std::shared_ptr<CSlFindFiles> m_pExpandList; // the growing expanded listing; none when done
    QString m_strExpandPrefix;
    quint64 m_nExpandGeneration = 0;
    quint64 m_nFolderKB = 0;               // the folders' kilobytes of a kind-1 listing
    quint32 m_nTreeCluster = 0;            // cluster size of the last Tree Size
    // The duplicate search: the listing its pairs point into, and its phase.
    std::shared_ptr<const CSlFindFiles> m_pDupList;
    std::vector<qint64> m_aDupChain;       // first walk's same-size files, by size
    std::shared_ptr<std::atomic_int> m_pDupStop;
    quint64 m_nDupGeneration = 0;
    bool m_bDupHashing = false;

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
    void ShowListing(SlListResult &result);
    void OnDriveSpace(quint64 generation, int index, const QString &total, const QString &free,
                      const QString &cluster);
    void SetBusy(bool busy);
    void StartListing(CSlListing::Request request);
    void OpenItem(int row);
    bool OpenFile(int row);
    bool CommitLabel(int row, const QString &text);
    bool CommitNewItem(const QString &text);
    bool CommitRename(int row, const QString &text);
    void ShowErrorLater(const QString &text, bool reedit);
    void OnEditorClosed();
    void EditRow(int row);
    // Rows with column 0 selected, ascending.
    QList<int> SelectedRows() const;
    int FirstSelectedRow() const;
    void SelectRow(int row);
    void ShowError(const QString &text);
    void BuildContextMenu(QMenu &menu, const QList<int> &rows);

    // Icons and thumbnails (SlListViewThumbs.cpp).
    void SetupThumbnails();
    void ApplyThumbnailLook();
    void StartLoader(bool screenOnly = false);
    void DropFarTiles();
    void OnLoaded(quint64 generation, const std::vector<SlThumbResult> &results);
    void ServeVisibleLater();
    void ServeVisibleFirst();
    std::vector<qint32> VisibleEntries() const;
    void UpdateThumbList();
    std::vector<qint32> ReuseThumbnails();

    Hooks m_hooks;
    CListSettings &m_settings;
    IListHost &m_host;
    CSlListModel *m_pModel = nullptr;
    QItemSelectionModel *m_pSelection = nullptr;
    QTableView *m_pDetails = nullptr;
    QListView *m_pIcons = nullptr;
    QStackedLayout *m_pStack = nullptr;
    // Archives: entries opened from the archive shown are extracted into a private temporary
    // folder, removed with the view.
    bool OpenArchiveItem(int row);
    void StartExtract(const QString &archive);
    void OnExtracted(const ExtractRequest &request, const ExtractResult &result, int tag);
    QString TempFolderFor();
    CSlExtractJob *m_pExtract = nullptr;
    std::shared_ptr<QTemporaryDir> m_pTempDir;
    int m_nTempCount = 0;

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
    bool m_bStoppable = false;
    bool m_bExpandSubfolders = false;
    bool m_bNewFolder = false;
    bool m_bEditing = false;    // an inline editor is open (editing starts only in EditRow)
    bool m_bReedit = false;     // a failed creation puts the placeholder back into editing

    // Icons and thumbnails.
    CSlThumbLoader *m_pLoader = nullptr;
    QString m_strThumbCacheRoot;
    int m_nMaxTiles = 3000;
    bool m_bServePending = false; // a scroll asked the loader to serve the screen next
    // The tiles of the folder shown, by full path, so that listing it again (a file changed)
    // shows them at once instead of generic tiles until the loader has been round.
    struct ThumbMemo {
        quint64 ftLastWrite = 0;
        quint64 nSize = 0;
        QIcon tile;
    };
    QHash<QString, ThumbMemo> m_thumbMemo;
    QString m_strMemoFolder;
    std::vector<qint32> m_aTiled;  // entries showing a picture of their own
    bool m_bTilesDropped = false;  // some were dropped: scrolling may need them again
};
