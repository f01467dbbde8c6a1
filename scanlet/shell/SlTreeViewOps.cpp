// SPDX-License-Identifier: GPL-3.0-or-later
// What the user does to folders in the tree: drag them out, drop onto them, delete, rename,
// and the context menu. The file operations themselves run on the browser's file-op worker.
#include "scanlet/shell/SlTreeView.h"

#include "common/PathText.h"
#include "common/PrintfText.h"
#include "common/PromptHandler.h"
#include "common/platform/Errors.h"
#include "common/platform/FileSystem.h"
#include "scanlet/list/SlDesktop.h"
#include "scanlet/fileops/SlDeleteQuestion.h"
#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/fileops/SlFileOpRules.h"
#include "scanlet/list/SlOpenWithMenu.h"
#include "scanlet/list/SlStrings.h"
#include "scanlet/shell/SlTreeModel.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QProcess>
#include <QRubberBand>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A drop target hovered this long is expanded by the single-shot expand timer, which SetDropNode
// starts when the pointer reaches a new item.
constexpr int AUTO_EXPAND_MS = 700;
constexpr int AUTO_SCROLL_MS = 100;
// In dragMoveEvent, with a viewport 300 pixels high, a pointer y of 15 or less scrolls up and a y
// of 284 or more (300 - 16) scrolls down; anything between stops the scroll timer.
constexpr int SCROLL_BAND_TOP = 15;    // y at or above: scroll up
constexpr int SCROLL_BAND_BOTTOM = 16; // within this many pixels of the bottom: scroll down

// The type Open With offers applications for: an archive item's by its name, else a folder.
QString MimeNameOf(const CSlTreeNode &node)
{
    // Archive items are typed by file name extension only, so the file is not opened to pick the
    // applications.
    if (!node.bArchive)
        return u"inode/directory"_s;
    return QMimeDatabase().mimeTypeForFile(node.strName, QMimeDatabase::MatchExtension).name();
}

} // namespace

// Sets up drag and drop, the file-op job, the rename hook, two timers and the context menu; the
// timers are found again by object name with findChild in dragMoveEvent and SetDropNode, so those
// names must stay as they are here.
void CSlTreeView::InitOps()
{
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Qt's own drag autoscroll would move the view by pixels, independently of the highlighted
    // drop item.
    setAutoScroll(false); // the highlight scrolls by items instead, below
    m_pFileOpJob = new CSlFileOpJob(this);
    connect(m_pFileOpJob, &CSlFileOpJob::finished, this,
            [this](int operation, bool anyDone) { OnTreeFileOpDone(operation, anyDone); });
    // The model calls CommitRename when an edit is committed; since it returns false, the model
    // never sets the label itself.
    m_pModel->SetRenameHandler([this](CSlTreeNode *node, const QString &name) { return CommitRename(node, name); });

    auto *expandTimer = new QTimer(this);
    expandTimer->setObjectName(u"dropExpandTimer"_s);
    expandTimer->setSingleShot(true);
    expandTimer->setInterval(AUTO_EXPAND_MS);
    connect(expandTimer, &QTimer::timeout, this, [this] {
        // The drop item is looked up by id when the timer fires, so an item removed meanwhile, or
        // no item at all (id 0), does nothing.
        if (CSlTreeNode *node = m_pModel->NodeById(m_nDropNode))
            expand(m_pModel->IndexOf(node));
    });
    auto *scrollTimer = new QTimer(this);
    scrollTimer->setObjectName(u"dropScrollTimer"_s);
    scrollTimer->setInterval(AUTO_SCROLL_MS);
    connect(scrollTimer, &QTimer::timeout, this, [this, scrollTimer] {
        // Each tick moves the drop highlight one row up or down and scrolls to it; the direction
        // comes from the property dragMoveEvent sets, and the walk halts at the first or last
        // visible row, where the next index is invalid.
        CSlTreeNode *node = m_pModel->NodeById(m_nDropNode);
        const int direction = scrollTimer->property("direction").toInt();
        if (!node || !direction)
            return;
        const QModelIndex here = m_pModel->IndexOf(node);
        const QModelIndex next = direction > 0 ? indexBelow(here) : indexAbove(here);
        if (!next.isValid())
            return;
        scrollTo(next);
        SetDropNode(m_pModel->NodeOf(next));
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A click on empty space finds no node, so no menu opens; mousePressEvent swallows the
        // right press, so the selection does not move to the clicked item.
        if (CSlTreeNode *node = m_pModel->NodeOf(indexAt(pos)))
            ShowMenuFor(node, viewport()->mapToGlobal(pos));
    });
}

const CSlTreeNode *CSlTreeView::DropTargetNode() const
{
    // Null when no drag is over the tree or the highlighted item was removed.
    return m_pModel->NodeById(m_nDropNode);
}

// --- Mouse -------------------------------------------------------------------------------

void CSlTreeView::mousePressEvent(QMouseEvent *event)
{
    // A right click only asks for the menu; the selection stays where it is.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    const CSlTreeNode *before = SelectedNode();
    // Kept so that startDrag can put the selection back when the press became a drag instead of a
    // change of folder.
    m_nBeforePress = before ? before->nId : 0;
    m_bPressing = event->button() == Qt::LeftButton;
    m_bPressSelected = false;
    QTreeView::mousePressEvent(event);
}

void CSlTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class runs first so any selection change from the click is done; the flags are
    // cleared before OnItemSelected so that call sees no press in progress.
    QTreeView::mouseReleaseEvent(event);
    const bool selected = m_bPressSelected;
    m_bPressing = m_bPressSelected = false;
    if (selected)
        OnItemSelected(SelectedNode());
}

// --- Drag source -------------------------------------------------------------------------

void CSlTreeView::startDrag(Qt::DropActions)
{
    const CSlTreeNode *node = m_pModel->NodeOf(currentIndex());
    // The two roots have an empty path and cannot be dragged.
    if (!node || node->strPath.isEmpty())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(MakeFileMimeData({node->strPath}, false));
    drag->setPixmap(m_pModel->data(currentIndex(), Qt::DecorationRole).value<QIcon>().pixmap(16, 16));
    // The hot spot is the centre of the 16 by 16 icon.
    drag->setHotSpot(QPoint(8, 8));
    // exec returns only when the drag ends, after which the drop highlight and its timers are
    // cleared.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::IgnoreAction);
    SetDropNode(nullptr);
    // The press started a drag, not a change of folder: the list never followed, nor does the
    // tree's selection.
    if (m_bPressSelected)
        if (CSlTreeNode *before = m_pModel->NodeById(m_nBeforePress))
            Select(before, false);
    m_bPressing = m_bPressSelected = false;
}

// --- Drop target -------------------------------------------------------------------------

CSlTreeNode *CSlTreeView::FileSystemNodeAt(const QPoint &pos) const
{
    // Roots have no path and are not drop targets, so they give null here.
    CSlTreeNode *node = m_pModel->NodeOf(indexAt(pos));
    return node && !node->strPath.isEmpty() ? node : nullptr;
}

Qt::DropAction CSlTreeView::TreeDropEffect(const CSlTreeNode *node, const QDropEvent &event, QString &refusal)
{
    if (!node)
        return Qt::IgnoreAction;
    // The drag session decides copy, move or nothing from the target path, the keyboard modifiers
    // and the source's allowed actions, filling refusal when it can give a reason.
    return m_drag.Effect(node->strPath, event.modifiers(), event.possibleActions(), refusal);
}

void CSlTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    // Data the drag session cannot read is ignored from the start, so the tree gets no moves or
    // drop for it.
    if (!m_drag.Begin(event->mimeData())) {
        event->ignore();
        return;
    }
    // A highlight left from an earlier drag is cleared before the first position is judged like
    // any later move.
    SetDropNode(nullptr);
    dragMoveEvent(event);
    event->setAccepted(true); // the moves that follow say where a drop can go
}

void CSlTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    const QPoint pos = event->position().toPoint();
    CSlTreeNode *node = FileSystemNodeAt(pos);
    SetDropNode(node);
    auto *scrollTimer = findChild<QTimer *>(u"dropScrollTimer"_s);
    // Up wins when both bands overlap on a very short viewport.
    const int direction = pos.y() <= SCROLL_BAND_TOP ? -1 : pos.y() >= viewport()->height() - SCROLL_BAND_BOTTOM ? 1 : 0;
    scrollTimer->setProperty("direction", direction);
    if (direction && !scrollTimer->isActive())
        scrollTimer->start();
    else if (!direction)
        scrollTimer->stop();

    QString refusal;
    const Qt::DropAction effect = TreeDropEffect(node, *event, refusal);
    // The reason is shown while hovering, before any drop.
    if (!refusal.isEmpty())
        m_host.ShowStatus(refusal);
    if (effect == Qt::IgnoreAction) {
        event->setDropAction(Qt::IgnoreAction);
        // A refusal with a reason still takes the drop, so that letting go says why.
        event->setAccepted(!refusal.isEmpty());
        return;
    }
    event->setDropAction(effect);
    event->accept();
}

void CSlTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_drag.End();
    SetDropNode(nullptr);
    event->accept();
}

void CSlTreeView::dropEvent(QDropEvent *event)
{
    // A drop can come without a session begun by dragEnterEvent; one is begun from the drop's data
    // so Effect and End have the paths.
    if (!m_drag.IsActive())
        m_drag.Begin(event->mimeData());
    // The highlighted item is preferred over the pointer position, since the scroll timer may have
    // moved the highlight away from under the pointer.
    CSlTreeNode *node = m_pModel->NodeById(m_nDropNode);
    if (!node)
        node = FileSystemNodeAt(event->position().toPoint());
    QString refusal;
    const Qt::DropAction effect = TreeDropEffect(node, *event, refusal);
    const QStringList paths = m_drag.End();
    SetDropNode(nullptr);
    // node is null only when the effect is IgnoreAction, so the short-circuit keeps node->strPath
    // from being read through null; a busy job also lands here, after StartTreeFileOp has shown
    // its status.
    if (effect == Qt::IgnoreAction
        || !StartTreeFileOp(effect == Qt::MoveAction ? FO_MOVE : FO_COPY, paths, node->strPath, node)) {
        if (!refusal.isEmpty())
            m_host.ShowError(refusal);
        event->ignore();
        return;
    }
    event->setDropAction(effect);
    event->accept();
}

void CSlTreeView::SetDropNode(CSlTreeNode *node)
{
    // A null node stops both timers on every call, even when no item was highlighted.
    const quint64 id = node ? node->nId : 0;
    auto *expandTimer = findChild<QTimer *>(u"dropExpandTimer"_s);
    if (!node) {
        if (auto *scrollTimer = findChild<QTimer *>(u"dropScrollTimer"_s))
            scrollTimer->stop();
        if (expandTimer)
            expandTimer->stop();
    }
    // Moves within the same item return here, so the expand timer keeps counting from the moment
    // the pointer arrived rather than restarting on every move.
    if (id == m_nDropNode)
        return;
    m_nDropNode = id;
    if (!node) {
        if (m_pDropHighlight)
            m_pDropHighlight->hide();
        return;
    }
    if (!m_pDropHighlight) {
        // The highlight is made once, as a child of the viewport, and reused for every later
        // target.
        m_pDropHighlight = new QRubberBand(QRubberBand::Rectangle, viewport());
        m_pDropHighlight->setObjectName(u"dropHighlight"_s);
    }
    m_pDropHighlight->setGeometry(visualRect(m_pModel->IndexOf(node)));
    m_pDropHighlight->show();
    // Hovering on a closed folder opens it after a moment.
    if (expandTimer)
        expandTimer->start();
}

// --- Operations and their end ------------------------------------------------------------

bool CSlTreeView::StartTreeFileOp(int operation, const QStringList &paths, const QString &target, CSlTreeNode *node,
                                  const QHash<QString, quint32> &confirmedKinds)
{
    // Start fails while another operation runs; the target node id and first source are stored
    // only on success, for OnTreeFileOpDone to use.
    if (!m_pFileOpJob->Start(operation, paths, target, 0, confirmedKinds)) {
        m_host.ShowStatus(LoadSlString(IDS_SL_OP_RUNNING));
        return false;
    }
    m_nOpNode = node ? node->nId : 0;
    m_strOpSource = paths.constFirst();
    // The busy cursor stays until OnTreeFileOpDone unsets it.
    viewport()->setCursor(Qt::BusyCursor);
    return true;
}

void CSlTreeView::OnTreeFileOpDone(int operation, bool anyDone)
{
    // The cursor is reset even when nothing was done, but nothing is read again then.
    viewport()->unsetCursor();
    if (!anyDone)
        return;
    // The target is looked up by id, since the operation may have removed its node.
    CSlTreeNode *node = m_pModel->NodeById(m_nOpNode);
    m_host.FolderChanged(ParentFolder(m_strOpSource));
    if (node)
        m_host.FolderChanged(node->strPath);
    if (operation == FO_DELETE || operation == FO_TRASH) {
        // For a delete, the stored node is the deleted folder itself, so its parent is the one
        // read again.
        if (node && node->pParent)
            RefreshItem(node->pParent, true);
        return;
    }
    // Only a move changes the source folder, and only its loaded node, if any, is refreshed.
    CSlTreeNode *source = operation == FO_MOVE ? LoadedNode(ParentFolder(m_strOpSource)) : nullptr;
    // When one node contains the other, only the containing one is refreshed.
    if (source && node && source->Contains(node)) {
        RefreshItem(source);
    } else if (source && node && node->Contains(source)) {
        RefreshItem(node);
    } else {
        // The source first: its refresh may leave the target's node in place, not the other way.
        if (source)
            RefreshItem(source);
        // The target is looked up again by id because the source's refresh may have removed the
        // node found earlier.
        if (CSlTreeNode *target = m_pModel->NodeById(m_nOpNode))
            RefreshItem(target, true);
    }
}

// The node showing path when the tree has it loaded, else null.
CSlTreeNode *CSlTreeView::LoadedNode(const QString &path) const
{
    // Walks down from the drive item one component at a time through loaded children; for /home/u
    // with drive /, the rest is home/u, so home is found and then u, and any level not loaded yet
    // gives null.
    CSlTreeNode *node = StartNode(path);
    while (node && node->strPath != path) {
        if (!path.startsWith(node->strPath))
            return nullptr;
        QString rest = path.mid(node->strPath.size());
        // Leading slashes are dropped so a drive path with or without a trailing slash gives the
        // same next component.
        while (rest.startsWith(u'/'))
            rest.remove(0, 1);
        node = node->FindChild(rest.section(u'/', 0, 0));
    }
    return node;
}

// --- Delete, Rename ----------------------------------------------------------------------

bool CSlTreeView::CanDelete() const
{
    const CSlTreeNode *node = SelectedNode();
    // Only plain folder items qualify, so roots, drives and archive items cannot be deleted here.
    return node && node->nKind == CSlTreeNode::KIND_FOLDER && !IsFileOpRunning();
}

void CSlTreeView::DeleteSelected(bool forGood)
{
    CSlTreeNode *node = SelectedNode();
    if (!node || node->nKind != CSlTreeNode::KIND_FOLDER || IsFileOpRunning())
        return;
    // The question returns the operation to run, or 0 when the user declines.
    const int operation = AskDeleteQuestion({node->strPath}, forGood, SplitPathParts(node->strPath, SPLIT_BASE | SPLIT_EXT));
    if (!operation)
        return;
    // The folder the user agreed to, not another put in its place meanwhile.
    const quint32 kind = FILE_ATTRIBUTE_DIRECTORY | (node->bLink ? FILE_ATTRIBUTE_REPARSE_POINT : 0);
    // The confirmed kind lets the job check that the path still names the same sort of item.
    StartTreeFileOp(operation, {node->strPath}, QString(), node, {{node->strPath, kind}});
}

bool CSlTreeView::CanRename() const
{
    const CSlTreeNode *node = SelectedNode();
    return node && node->nKind == CSlTreeNode::KIND_FOLDER;
}

void CSlTreeView::StartRename()
{
    // The edit is committed through the model's rename handler, which is CommitRename.
    if (CanRename())
        edit(currentIndex());
}

bool CSlTreeView::CommitRename(CSlTreeNode *node, const QString &name)
{
    // An empty or unchanged name does nothing and leaves the label as it was.
    if (name.isEmpty() || name == node->strName)
        return false;
    if (name.contains(u'/')) {
        m_host.ShowError(LoadSlString(IDS_SL_BAD_NAME));
        return false;
    }
    const QString oldPath = node->strPath;
    // The new name stays in the same parent folder.
    const QString newPath = JoinPath(false, ParentFolder(oldPath), name);
    if (!Platform::MoveFile(oldPath, newPath)) {
        m_host.ShowError(GetErrorText(Platform::GetLastError()));
        return false;
    }
    // The parent is read again and the folder shown under its new name.
    const bool wasSelected = SelectedNode() == node;
    CSlTreeNode *parent = node->pParent;
    m_host.FolderChanged(parent->strPath);
    // Queued, so the refresh runs after the model's edit call has returned; ids are used because
    // the nodes may be gone by then.
    QMetaObject::invokeMethod(this, [this, parentId = parent->nId, newPath, wasSelected] {
        if (CSlTreeNode *p = m_pModel->NodeById(parentId))
            RefreshItem(p, true);
        if (wasSelected)
            SelectPath(newPath);
    }, Qt::QueuedConnection);
    return false; // the label follows from the new reading
}

// --- Clipboard ---------------------------------------------------------------------------

void CSlTreeView::PutOnClipboard(const QString &path, bool cut)
{
    // The cut flag travels with the data, and ReadFileMimeData reads it back when pasting.
    QApplication::clipboard()->setMimeData(MakeFileMimeData({path}, cut));
}

void CSlTreeView::CutOrCopySelected(bool cut)
{
    const CSlTreeNode *node = SelectedNode();
    if (node && !node->strPath.isEmpty())
        PutOnClipboard(node->strPath, cut);
}

bool CSlTreeView::CanPaste() const
{
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    // Paste needs file paths on the clipboard and no operation already running.
    return clip && !ReadFileMimeData(*clip).isEmpty() && !IsFileOpRunning();
}

void CSlTreeView::PasteInto(CSlTreeNode *node)
{
    if (!node || node->strPath.isEmpty())
        return;
    const QMimeData *data = QApplication::clipboard()->mimeData();
    bool cut = false;
    const QStringList paths = data ? ReadFileMimeData(*data, &cut) : QStringList();
    if (paths.isEmpty())
        return;
    // The path that would be pasted into itself, or empty when none would.
    const QString inside = FolderIntoItself(paths, node->strPath);
    if (!inside.isEmpty()) {
        m_host.ShowError(FormatPrintf(LoadSlString(IDS_SL_INTO_ITSELF), {inside}));
        return;
    }
    // Only a started move clears the clipboard; a copy can be pasted again.
    if (StartTreeFileOp(cut ? FO_MOVE : FO_COPY, paths, node->strPath, node) && cut)
        QApplication::clipboard()->clear();
}

void CSlTreeView::PasteIntoSelected()
{
    PasteInto(SelectedNode());
}

// --- Context menu ------------------------------------------------------------------------

void CSlTreeView::ShowContextMenu()
{
    CSlTreeNode *node = SelectedNode();
    // Keyboard requests open the menu at the centre of the current item.
    if (node)
        ShowMenuFor(node, viewport()->mapToGlobal(visualRect(currentIndex()).center()));
}

void CSlTreeView::ShowMenuFor(CSlTreeNode *node, const QPoint &globalPos)
{
    // Roots have no path and get no menu.
    if (node->strPath.isEmpty())
        return;
    // The menu stays open without blocking, so actions find the node again by id when chosen and
    // do nothing if it is gone.
    const quint64 id = node->nId;
    const QString path = node->strPath;
    auto *menu = new QMenu(this);
    // The menu deletes itself when closed, so each call makes a fresh one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(LoadSlString(IDS_SL_MENU_OPEN), this, [this, id] {
        if (CSlTreeNode *n = m_pModel->NodeById(id))
            Select(n);
    })->setObjectName(u"actionOpen"_s);
    AddOpenWithMenu(*menu, this, MimeNameOf(*node), {path});
    menu->addSeparator();
    menu->addAction(LoadSlString(IDS_SL_MENU_CUT), this, [path] { PutOnClipboard(path, true); })
        ->setObjectName(u"actionCut"_s);
    menu->addAction(LoadSlString(IDS_SL_MENU_COPY), this, [path] { PutOnClipboard(path, false); })
        ->setObjectName(u"actionCopy"_s);
    QAction *paste = menu->addAction(LoadSlString(IDS_SL_MENU_PASTE), this, [this, id] {
        PasteInto(m_pModel->NodeById(id));
    });
    paste->setObjectName(u"actionPaste"_s);
    // Whether paste is allowed is read once, when the menu opens.
    paste->setEnabled(CanPaste());
    menu->addAction(LoadSlString(IDS_SL_MENU_COPY_PATH), this, [path] {
        QApplication::clipboard()->setText(path);
    })->setObjectName(u"actionCopyPath"_s);
    QAction *rename = menu->addAction(LoadSlString(IDS_SL_MENU_RENAME), this, [this, id] {
        if (CSlTreeNode *n = m_pModel->NodeById(id))
            edit(m_pModel->IndexOf(n));
    });
    rename->setObjectName(u"actionRename"_s);
    // Only plain folders can be renamed or deleted; archive items get Extract instead.
    rename->setEnabled(node->nKind == CSlTreeNode::KIND_FOLDER);
    QAction *remove = menu->addAction(LoadSlString(IDS_SL_MENU_DELETE), this, [this, id] {
        if (CSlTreeNode *n = m_pModel->NodeById(id)) {
            Select(n);
            DeleteSelected();
        }
    });
    remove->setObjectName(u"actionDelete"_s);
    remove->setEnabled(node->nKind == CSlTreeNode::KIND_FOLDER && !IsFileOpRunning());
    if (node->bArchive) {
        menu->addAction(LoadSlString(IDS_SL_MENU_EXTRACT), this, [this, path] { m_host.ExtractArchive(path); })
            ->setObjectName(u"actionExtractHere"_s);
    }
    menu->addSeparator();
    menu->addAction(LoadSlString(IDS_SL_MENU_TERMINAL), this, [path] {
        const QString program = TerminalProgram();
        CPromptHandler *prompt = GetPromptHandler();
        // The terminal starts detached with the folder as its working directory; a failure is
        // reported only when a prompt handler exists.
        if (!QProcess::startDetached(program, {}, path) && prompt)
            prompt->ShowMessage(LoadSlString(IDS_SL_APP_TITLE), FormatPrintf(LoadSlString(IDS_SL_NO_TERMINAL), {program}));
    })->setObjectName(u"actionTerminal"_s);
    // popup returns at once; the actions run later through their lambdas.
    menu->popup(globalPos);
}
