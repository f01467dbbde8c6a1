// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/SlTreeView.h"

#include "common/platform/FileSystem.h"
#include "scanlet/shell/SlTreeModel.h"
#include "scanlet/shell/UserPlaces.h"

#include <QDir>
#include <QFocusEvent>
#include <QHeaderView>

CSlTreeView::CSlTreeView(ITreeHost &host, QWidget *parent)
    : QTreeView(parent), m_host(host), m_pModel(new CSlTreeModel(this))
{
    setObjectName(QStringLiteral("folderTree"));
    setAccessibleName(tr("Folders"));
    setHeaderHidden(true);
    setUniformRowHeights(true); // keeps folders with thousands of subfolders quick to lay out
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No gesture starts editing; an edit starts only when asked for explicitly.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(m_pModel);
    // The callback runs on this view's thread, because the view is the receiver.
    m_pEnumerator = std::make_unique<CSlTreeEnumerator>(
        this, [this](std::shared_ptr<CSlTreeEnumerator::Result> result) { OnEnumDone(result); });
    m_pModel->SetDropHandler([this](CSlTreeNode *node) { OnNodeDropped(node); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { OnCurrentChanged(current); });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &index) { OnExpanded(index); });
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) { OnArchiveDoubleClicked(index); });
    m_watch.SetCallback([this](const QString &folder, Platform::FolderEvent event, const QString &name,
                               const QString &newName, bool isDir) {
        OnFolderEvent(folder, event, name, newName, isDir);
    });
    // Any mount change rebuilds both roots, since the new mount may be local or on the network.
    m_mountWatch.SetCallback([this](const QList<Platform::MountEntry> &) {
        UpdateDrives(DriveRoot::Computer);
        UpdateDrives(DriveRoot::Network);
    });
    m_pPlacesWatch = std::make_unique<CUserPlacesWatch>([this] { UpdateDrives(DriveRoot::Computer); });
    InitOps(); // folder operations
}

CSlTreeView::~CSlTreeView()
{
    // The worker goes first: its answers refer to this view.
    m_pEnumerator.reset();
    // Cleared so that nodes dropped while the child model is destroyed do not call back into this
    // view.
    m_pModel->SetDropHandler({});
}

void CSlTreeView::InitialUpdate(const QString &startFolder)
{
    UpdateDrives(DriveRoot::Computer);
    UpdateDrives(DriveRoot::Network);
    expand(m_pModel->IndexOf(m_pModel->Root(DriveRoot::Computer)));
    if (!startFolder.isEmpty())
        SelectPath(startFolder);
}

void CSlTreeView::UpdateDrives(DriveRoot root)
{
    QList<DriveItem> items = DriveRootChildren(root);
    QHash<QString, QString> icons;
    // Places are spliced in after the first item, and only when the Computer root has drives. For
    // example, [A, B, C] with places [P] becomes [A, P, B, C].
    if (root == DriveRoot::Computer && !items.isEmpty()) {
        // The user's folders and bookmarks come right after the home folder.
        QStringList taken;
        for (const DriveItem &item : std::as_const(items))
            taken.append(item.strPath);
        QList<DriveItem> places;
        for (const UserPlace &place : UserPlaceItems(ConfigHome(), QDir::homePath(), taken)) {
            places.append(place.item);
            icons.insert(place.item.strPath, place.strIcon);
        }
        icons.insert(QDir::homePath(), QStringLiteral("user-home"));
        icons.insert(TRASH_URI, QStringLiteral("user-trash"));
        items = items.mid(0, 1) + places + items.mid(1);
    }
    CSlTreeNode *parent = m_pModel->Root(root);
    // Gone drives are removed here first, through RemoveKeepingSelection, so a selection inside
    // one moves to its root. SetDrives then finds nothing to remove.
    for (size_t i = parent->aChildren.size(); i-- > 0;) {
        CSlTreeNode *node = parent->aChildren[i].get();
        const bool kept = std::any_of(items.begin(), items.end(),
                                      [node](const DriveItem &item) { return item.strPath == node->strPath; });
        if (!kept)
            RemoveKeepingSelection(node);
    }
    m_pModel->SetDrives(root, items);
    m_pModel->SetDriveIcons(root, icons);
}

CSlTreeNode *CSlTreeView::SelectedNode() const
{
    return m_pModel->NodeOf(currentIndex());
}

void CSlTreeView::Select(CSlTreeNode *node, bool notify)
{
    const QModelIndex index = m_pModel->IndexOf(node);
    const bool already = currentIndex() == index;
    const bool suppressed = m_bSuppressSelection;
    // The previous value is saved and restored, so a call made inside a suppressed stretch stays
    // suppressed.
    m_bSuppressSelection = suppressed || !notify;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_bSuppressSelection = suppressed;
    scrollTo(index);
    // Setting the current index again emits no currentChanged, so the item is handled directly.
    if (already && notify)
        OnItemSelected(node);
}

void CSlTreeView::OnCurrentChanged(const QModelIndex &current)
{
    // During a press, a change is only recorded, not handled here.
    if (m_bPressing && !m_bSuppressSelection) {
        m_bPressSelected = true;
        return;
    }
    if (!m_bSuppressSelection)
        OnItemSelected(m_pModel->NodeOf(current));
}

void CSlTreeView::OnItemSelected(CSlTreeNode *node)
{
    if (!node)
        return;
    // Selecting a root lists its drives instead of a folder.
    if (node->nKind == CSlTreeNode::KIND_ROOT) {
        m_host.ClearPathCombo();
        m_host.ListDrives(node->nRoot);
        return;
    }
    if (IsVanished(node)) {
        // This often runs inside the selection model's signal, and the view that sent it keeps
        // the index it passed: the node goes only once that has returned.
        QMetaObject::invokeMethod(this, [this, id = node->nId] { DropVanished(id); }, Qt::QueuedConnection);
        return;
    }
    if (node->bArchive) {
        ShowArchive(node, node->strPath);
        return;
    }
    m_host.SetCurrentFolder(node->strPath);
    m_host.ListFolder(node->strPath, false);
}

bool CSlTreeView::IsVanished(const CSlTreeNode *node)
{
    // An archive is gone when its path has no attributes; a folder is gone when it is no longer a
    // folder on disk. Roots and drives are never reported as gone.
    if (node->bArchive)
        return Platform::GetFileAttributes(node->strPath) == INVALID_FILE_ATTRIBUTES;
    return node->nKind == CSlTreeNode::KIND_FOLDER && !IsFolderOnDisk(node->strPath);
}

void CSlTreeView::DropVanished(quint64 id)
{
    // Looked up by id, since the node may have been removed after this call was queued.
    CSlTreeNode *node = m_pModel->NodeById(id);
    if (!node || !IsVanished(node))
        return; // the watch removed it meanwhile, or it is back
    if (node->bArchive) {
        // An archive deleted behind our back: its item goes and the folder is shown.
        RemoveKeepingSelection(node);
        return;
    }
    // A folder removed behind our back: its parent is read again and takes the selection.
    RefreshItem(node->pParent, true);
}

void CSlTreeView::OnExpanded(const QModelIndex &index)
{
    CSlTreeNode *node = m_pModel->NodeOf(index);
    // Roots are skipped, and a node already being read is not asked for again.
    if (node && node->IsFolder() && !node->bEnumerated && !node->bEnumerating)
        Enumerate(node);
}

void CSlTreeView::GoUp()
{
    CSlTreeNode *node = SelectedNode();
    if (!node || !node->pParent)
        return;
    // The child's name is handed over so the list can select it once the parent is shown.
    m_host.SetListSelectName(node->strName);
    Select(node->pParent);
}

void CSlTreeView::RefreshSelected()
{
    RefreshItem(SelectedNode());
}

void CSlTreeView::RefreshItem(CSlTreeNode *node, bool read)
{
    if (!node)
        return;
    CSlTreeNode *selected = SelectedNode();
    const bool selectedInside = selected && node->Contains(selected);
    const QModelIndex index = m_pModel->IndexOf(node);
    const bool wasExpanded = isExpanded(index);
    // Selection signals are held back while children are discarded, so losing a selected
    // descendant lists nothing midway. The selection is set again at the end.
    m_bSuppressSelection = true;
    if (node->nKind == CSlTreeNode::KIND_ROOT) {
        m_pModel->DiscardChildren(node);
        // A root's children come from the drive lists, so it is marked read again before
        // UpdateDrives rebuilds them.
        node->bEnumerated = true;
        UpdateDrives(node->nRoot);
    } else {
        m_pModel->DiscardChildren(node);
        // The button is shown again so the folder can still be expanded and read.
        m_pModel->SetHasChildren(node, true);
        if (wasExpanded || read) {
            if (!node->bEnumerating)
                Enumerate(node);
            expand(index);
        }
    }
    m_bSuppressSelection = false;
    m_host.FolderChanged(node->strPath);
    if (selectedInside)
        Select(node);
}

bool CSlTreeView::IsFileSystemFolderSelected() const
{
    const CSlTreeNode *node = SelectedNode();
    return node && node->IsFolder();
}

QString CSlTreeView::SelectedPath() const
{
    const CSlTreeNode *node = SelectedNode();
    return node ? node->strPath : QString();
}

bool CSlTreeView::IsBusy() const
{
    return m_pEnumerator->Pending() > 0;
}

void CSlTreeView::SelectRoot(DriveRoot root)
{
    Select(m_pModel->Root(root));
}

void CSlTreeView::UpdateCursor()
{
    if (IsBusy())
        viewport()->setCursor(Qt::WaitCursor);
    else
        viewport()->unsetCursor();
}

bool CSlTreeView::focusNextPrevChild(bool next)
{
    if (next)
        m_host.FocusListView();
    else
        m_host.FocusPathCombo();
    return true;
}

void CSlTreeView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (hasFocus())
        return QTreeView::drawRow(painter, option, index);
    QStyleOptionViewItem unfocused(option);
    unfocused.state &= ~QStyle::State_Active;
    // Many palettes give both groups one highlight; then the pale one says "not here".
    QPalette &palette = unfocused.palette;
    if (palette.color(QPalette::Inactive, QPalette::Highlight) == palette.color(QPalette::Active, QPalette::Highlight)) {
        palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Midlight));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
    }
    QTreeView::drawRow(painter, unfocused, index);
}

void CSlTreeView::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void CSlTreeView::focusOutEvent(QFocusEvent *event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

void CSlTreeView::Enumerate(CSlTreeNode *node)
{
    // Marked first, so OnExpanded and RefreshItem do not request the same folder twice.
    node->bEnumerating = true;
    // Watched before it is read, so nothing made meanwhile is missed.
    Watch(node);
    m_pEnumerator->Request(node->nId, node->strPath);
    UpdateCursor();
}

void CSlTreeView::OnEnumDone(const std::shared_ptr<CSlTreeEnumerator::Result> &result)
{
    // Deliver lowered the count before this callback, so the cursor reflects the requests still
    // open.
    UpdateCursor();
    CSlTreeNode *node = m_pModel->NodeById(result->nId);
    if (!node) {
        // Removed while read: a walk waiting for it starts again from the top.
        if (IsLocating() && m_nWalkWaitsFor == result->nId)
            WalkFrom(StartNode(m_strTarget));
        return;
    }
    node->bEnumerating = false;
    const quint64 id = node->nId;
    // A failed read of a folder that is no longer on disk removes its node, and its queued events
    // are discarded. Drives and roots stay even when unreadable.
    if (!result->bOk && !IsFolderOnDisk(node->strPath)
        && node->nKind == CSlTreeNode::KIND_FOLDER) {
        m_pendingEvents.remove(id);
        RemoveKeepingSelection(node);
        if (IsLocating() && m_nWalkWaitsFor == id)
            WalkFrom(StartNode(m_strTarget));
        return;
    }
    // A recheck of a node already read merges a successful listing into its existing children, and
    // a failed recheck changes nothing. Otherwise the listing replaces the children.
    if (m_rechecks.remove(id) && node->bEnumerated) {
        if (result->bOk)
            Merge(node, *result);
    } else {
        // An unreadable folder simply shows no children.
        m_pModel->SetFolderChildren(node, std::move(result->aNodes));
    }
    // Events that came in during the read are applied now, in order. The id is looked up each time
    // because an event can remove the node.
    const QList<PendingEvent> events = m_pendingEvents.take(id);
    for (const PendingEvent &event : events) {
        if (CSlTreeNode *still = m_pModel->NodeById(id))
            ApplyFolderEvent(still, event.nEvent, event.strName, event.strNewName);
    }
    // Looked up again, since the events may have removed the node.
    node = m_pModel->NodeById(id);
    if (IsLocating() && m_nWalkWaitsFor == id) {
        m_nWalkWaitsFor = 0;
        WalkFrom(node ? node : StartNode(m_strTarget));
    } else if (!IsLocating()) {
        m_host.UpdateListStatus();
    }
}

void CSlTreeView::RemoveKeepingSelection(CSlTreeNode *node)
{
    CSlTreeNode *selected = SelectedNode();
    CSlTreeNode *parent = node->pParent;
    const bool selectedInside = selected && node->Contains(selected);
    const bool suppressed = m_bSuppressSelection;
    // Signals are held back during the removal, so a shifted current index lists nothing. The
    // parent then takes the selection, notifying only if the caller was not already suppressing.
    m_bSuppressSelection = true;
    m_pModel->RemoveNode(node);
    m_bSuppressSelection = suppressed;
    if (selectedInside && parent)
        Select(parent, !suppressed);
}
