// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/WorkerMailbox.h"
#include "common/platform/FolderWatch.h"
#include "common/platform/MountTable.h"
#include "scanlet/fileops/SlDragSession.h"
#include "scanlet/fileops/SlFileOpJob.h"
#include "scanlet/shell/SlTreeEnumerator.h"
#include "scanlet/shell/SlTreeNode.h"
#include "scanlet/shell/TreeHost.h"

#include <QMultiHash>
#include <QSet>
#include <QTreeView>
#include <functional>
#include <memory>

class CSlTreeModel;
class CUserPlacesWatch;

// The browser's folder tree: Computer and Network with their drives, folders read on a worker
// the first time they open, kept current by folder and mount watches. Locating a path walks
// it level by level and opens what it passes.
class CSlTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit CSlTreeView(ITreeHost &host, QWidget *parent = nullptr);
    ~CSlTreeView() override;

    void InitialUpdate(const QString &startFolder); // roots, then SelectPath(startFolder) if not empty
    void SelectPath(const QString &path);           // locate level by level, async
    void GoUp();
    void RefreshSelected();
    QString SelectedPath() const;                   // empty for the two roots
    bool IsFileSystemFolderSelected() const;
    bool IsBusy() const;
    void SelectRoot(DriveRoot root);

    CSlTreeModel *TreeModel() const { return m_pModel; }
    // True while a path is being located.
    bool IsLocating() const { return !m_strTarget.isEmpty(); }

protected:
    bool focusNextPrevChild(bool next) override;
    // The selection looks inactive while another pane has the focus.
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    // Folder operations (SlTreeViewOps.cpp): drag and drop, Delete, Rename, context menu.
public:
    void DeleteSelected(bool forGood = false); // 32781 (to the trash), Shift+Delete, tree active
    bool CanDelete() const;
    void StartRename();                    // F2
    bool CanRename() const;
    void ShowContextMenu();                // Shift+F10
    // Ctrl+X, Ctrl+C, Ctrl+V: the selected folder to the clipboard; the clipboard's files into it.
    void CutOrCopySelected(bool cut);
    void PasteIntoSelected();
    bool CanPaste() const;
    bool IsFileOpBusy() const { return m_pFileOpJob->IsBusy(); }
    // The item under a drag, or null.
    const CSlTreeNode *DropTargetNode() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void InitOps();
    CSlTreeNode *FileSystemNodeAt(const QPoint &pos) const;
    Qt::DropAction TreeDropEffect(const CSlTreeNode *node, const QDropEvent &event, QString &refusal);
    void SetDropNode(CSlTreeNode *node);
    bool StartTreeFileOp(int operation, const QStringList &paths, const QString &target, CSlTreeNode *node,
                         const QHash<QString, quint32> &confirmedKinds = {});
    void OnTreeFileOpDone(int operation, bool anyDone);
    CSlTreeNode *LoadedNode(const QString &path) const;
    bool CommitRename(CSlTreeNode *node, const QString &name);
    void ShowMenuFor(CSlTreeNode *node, const QPoint &globalPos);
    static void PutOnClipboard(const QString &path, bool cut);
    void PasteInto(CSlTreeNode *node);

    CSlDragSession m_drag{DROP_ON_TREE}; // the drag over the tree
    quint64 m_nDropNode = 0;       // the highlighted drop target
    QWidget *m_pDropHighlight = nullptr;
    CSlFileOpJob *m_pFileOpJob = nullptr;
    quint64 m_nOpNode = 0;         // its target (move, copy) or the deleted folder
    QString m_strOpSource;         // a move's first source path

private:
    CSlTreeNode *SelectedNode() const;
    // Makes node current and scrolls to it; notify: OnItemSelected runs (also when it already
    // was current).
    void Select(CSlTreeNode *node, bool notify = true);
    void OnCurrentChanged(const QModelIndex &current);
    void OnItemSelected(CSlTreeNode *node);
    // A folder or archive item whose file is gone from the disk.
    static bool IsVanished(const CSlTreeNode *node);
    // Removes the vanished node id (its parent is read again, or an archive item goes).
    void DropVanished(quint64 id);
    void OnExpanded(const QModelIndex &index);
    // Reads node again (when it was open, or always with read); a selection in it is shown again.
    void RefreshItem(CSlTreeNode *node, bool read = false);
    void UpdateDrives(DriveRoot root);
    void UpdateCursor();

    // Reading children (SlTreeView.cpp).
    void Enumerate(CSlTreeNode *node);
    void OnEnumDone(const std::shared_ptr<CSlTreeEnumerator::Result> &result);
    // Removes a node; a selection inside it moves to the parent, which is then shown.
    void RemoveKeepingSelection(CSlTreeNode *node);

    // Locating (SlTreeViewLocate.cpp).
    CSlTreeNode *StartNode(const QString &path) const;
    void WalkFrom(CSlTreeNode *node);
    void NotFound(CSlTreeNode *deepest);
    void EndWalk();

    // Archive items (SlTreeViewArchive.cpp).
    // The archive file component of node as its child, or null when it names none.
    CSlTreeNode *InsertArchiveChild(CSlTreeNode *node, const QString &component);
    // Lists path (the archive or a folder inside it) by path, with node standing for it.
    void ShowArchive(CSlTreeNode *node, const QString &path);
    // Every archive of the clicked one's folder is put beside it, in name order.
    void OnArchiveDoubleClicked(const QModelIndex &index);
    void PlaceArchives(quint64 parentId, quint64 clickedId, const QStringList &names);

    // Following changes (SlTreeViewWatch.cpp).
    void Watch(CSlTreeNode *node);
    void OnNodeDropped(CSlTreeNode *node);
    void OnFolderEvent(const QString &folder, Platform::FolderEvent event, const QString &name,
                       const QString &newName, bool isDir);
    void ApplyFolderEvent(CSlTreeNode *node, Platform::FolderEvent event, const QString &name,
                          const QString &newName);
    void AddSubfolder(CSlTreeNode *node, const QString &name);
    // Reads an open folder again and only adds and removes what differs (events were lost).
    void Recheck(CSlTreeNode *node);
    void Merge(CSlTreeNode *node, CSlTreeEnumerator::Result &read);

    ITreeHost &m_host;
    CSlTreeModel *m_pModel;
    std::unique_ptr<CSlTreeEnumerator> m_pEnumerator;
    Platform::CFolderWatch m_watch;
    Platform::CMountWatch m_mountWatch;
    std::unique_ptr<CUserPlacesWatch> m_pPlacesWatch;
    QMultiHash<QString, quint64> m_watchedNodes; // folder path -> nodes showing it
    struct PendingEvent {
        Platform::FolderEvent nEvent;
        QString strName;
        QString strNewName;
    };
    // Changes seen while a node's children are read; applied once they are in.
    QHash<quint64, QList<PendingEvent>> m_pendingEvents;
    QSet<quint64> m_rechecks; // reads under way that are merged, not replacing the children
    bool m_bSuppressSelection = false;
    // A left press may start a drag: the folder it selects is opened at the release, and the
    // selection goes back when a drag took the press instead.
    bool m_bPressing = false;
    bool m_bPressSelected = false;
    quint64 m_nBeforePress = 0;

    // The path being located, the node whose reading the walk waits for, and whether the
    // deepest match was already read again once.
    QString m_strTarget;
    quint64 m_nWalkWaitsFor = 0;
    bool m_bRetried = false;
    // The archives of a folder, read when an archive node is double-clicked.
    CWorkerMailbox m_archiveMailbox{this};
};
