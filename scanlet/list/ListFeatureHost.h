// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class CSlFileMask;
class CSlListModel;
class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QTableView;
class QWidget;
struct CListSettings;
struct FindDataPair;

// What the list asks of the desktop; tests replace these.
struct SlListHooks {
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

// What the list view's features (thumbnails, archives, folder sizes, Expand Subfolders,
// duplicates, drag and drop) may ask of the view that holds them. The view implements it and
// hands it to each feature; a feature reaches the view through nothing else, so the view's own
// state stays its own. User-interface thread only.
class IListFeatureHost
{
public:
    virtual ~IListFeatureHost() = default;

    // The listing shown.
    virtual CSlListModel *Model() const = 0;
    virtual int Kind() const = 0;
    virtual QString CurrentFolder() const = 0;
    virtual bool IsBusy() const = 0;
    // The generation of the newest listing, shown or under way; a late result of an older one
    // is dropped.
    virtual quint64 Generation() const = 0;
    virtual bool IsThumbnailMode() const = 0;
    virtual const SlListHooks &CurrentHooks() const = 0;
    virtual CListSettings &Settings() const = 0;

    // The widgets: the view itself (parent of message boxes, palette, font), the view of the
    // current mode, and the two views behind it.
    virtual QWidget *Widget() = 0;
    virtual QAbstractItemView *ItemView() const = 0;
    virtual QTableView *DetailsView() const = 0;
    virtual QListView *IconsView() const = 0;
    // An inline editor is open.
    virtual bool IsEditing() const = 0;

    // The selection.
    virtual QItemSelectionModel *Selection() const = 0;
    virtual QList<int> SelectedRows() const = 0; // ascending
    virtual int FirstSelectedRow() const = 0;
    virtual int SelectedCount() const = 0;
    virtual QStringList SelectedPaths() const = 0;
    // Selects exactly rows (in any order).
    virtual void SelectSortedRows(const std::vector<int> &rows) = 0;

    // Status bar, commands, messages, the tree.
    virtual void UpdateStatus() = 0;
    virtual void ShowStatus(const QString &text) = 0;
    virtual void UpdateCommands() = 0;
    virtual void ShowError(const QString &text) = 0;
    virtual void NavigateTo(const QString &path) = 0;
    // The desktop's application for the type, else for a small file the text editor; false
    // when neither opens it.
    virtual bool OpenWithDesktop(const QString &path, const QString &mimeType, quint64 size) const = 0;

    // Stoppable work (Tree Size, Expand Subfolders, duplicates).
    virtual bool IsStoppable() const = 0;
    virtual void SetStoppable(bool stoppable) = 0;
    // Stoppable work ended, unless Tree Size or the duplicate search still runs.
    virtual void EndStoppableUnlessRunning() = 0;

    // Lists the shown folder again.
    virtual void Relist() = 0;
    // File operations on the view's job; false when another one runs.
    virtual bool StartListFileOp(int operation, const QStringList &paths, const QString &target,
                                 const QHash<QString, quint32> &confirmedKinds = {}) = 0;
    // Duplicates: the content comparison of pairs in folder; EndCompare lets go of the pairs.
    virtual bool StartCompare(const QString &folder, std::vector<FindDataPair> pairs) = 0;
    virtual void EndCompare() = 0;

    // A listing that grows in parts (Expand Subfolders). Begin starts a new generation (older
    // results are dropped), shows the list unsorted and busy, and returns the generation.
    virtual quint64 BeginGrowingListing() = 0;
    virtual QString PendingFolder() const = 0;
    virtual const CSlFileMask &Mask() const = 0;
    virtual void SetShownFolder(const QString &folder) = 0;
    virtual void AddFileBytes(quint64 bytes) = 0;
    virtual void SetBusy(bool busy) = 0;
    // The complete listing is sorted once, as a plain one.
    virtual void SortGrownListing() = 0;
    // Selects the entry the tree asked for (Up, Back) when it is listed.
    virtual void SelectPendingName() = 0;
    // The listing has settled: ListingDone(ok) is announced.
    virtual void AnnounceListingDone(bool ok) = 0;
};
