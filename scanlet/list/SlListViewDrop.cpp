// SPDX-License-Identifier: GPL-3.0-or-later
// The list as drag source and drop target. The data is text/uri-list (with the desktops' copy
// markers), so files go to and come from other programs as well.
#include "scanlet/list/SlListView.h"

#include "common/PathText.h"
#include "common/PrintfText.h"
#include "scanlet/list/ListHost.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/fileops/SlFileOpRules.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlStrings.h"

#include <QAbstractItemView>
#include <QListView>
#include <QTableView>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QRubberBand>

using namespace Qt::StringLiterals;

// Maps an event-filter target back to the item view whose viewport it is, trying the details view
// and then the icons view. Any other object, including either view itself, gives nullptr, and
// FilterDragDrop then lets the event pass.
QAbstractItemView *CSlListView::ViewOfViewport(QObject *watched) const
{
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_pDetails), static_cast<QAbstractItemView *>(m_pIcons)})
        if (watched == view->viewport())
            return view;
    return nullptr;
}

// Returning true swallows the event, so every drag-and-drop event is handled here rather than by
// the view's own drop code. Presses, releases and moves that don't start a drag return false, so
// selection still works. An x of -1 in m_dragPressPos means no drag is armed.
bool CSlListView::FilterDragDrop(QObject *watched, QEvent *event)
{
    QAbstractItemView *view = ViewOfViewport(watched);
    if (!view)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool onItem = view->indexAt(mouse->position().toPoint()).isValid();
        // Only a left press on an item arms a drag; a press on empty space stores (-1,-1), so a
        // selection started there never turns into a drag.
        m_dragPressPos = mouse->button() == Qt::LeftButton && onItem ? mouse->position().toPoint() : QPoint(-1, -1);
        return false;
    }
    case QEvent::MouseButtonRelease:
        m_dragPressPos = QPoint(-1, -1);
        return false;
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The pointer must travel at least the platform's start distance as a Manhattan length.
        // With a distance of 10, a move from (100,50) to (104,55) counts 9 and passes through;
        // (105,55) counts 10 and goes on.
        if (m_dragPressPos.x() < 0 || !(mouse->buttons() & Qt::LeftButton) || m_bEditing
            || (mouse->position().toPoint() - m_dragPressPos).manhattanLength() < QApplication::startDragDistance())
            return false;
        const QModelIndex pressed = view->indexAt(m_dragPressPos);
        // Disarmed before the checks below, so one press leads to at most one drag attempt, even
        // when it is refused.
        m_dragPressPos = QPoint(-1, -1);
        // Dragging an unselected item, or anything in the drives list, does nothing, and the move
        // goes on to the view.
        if (!pressed.isValid() || !m_pSelection->isRowSelected(pressed.row()) || m_nKind == LK_DRIVES)
            return false;
        StartFileDrag(view);
        // The move is swallowed because the drag, run inside StartFileDrag, has already ended.
        return true;
    }
    case QEvent::DragEnter: {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        // Begin reads the dragged data. Unreadable data, no listing (kind below zero) or the
        // drives list refuses the whole drag, and End clears what Begin set up.
        if (!m_drag.Begin(drag->mimeData()) || m_nKind < 0 || m_nKind == LK_DRIVES) {
            m_drag.End();
            drag->ignore();
            return true;
        }
        // Clears any highlight left over before OnDragMove places one for the current spot.
        SetDropRow(view, -1);
        OnDragMove(view, drag);
        // The enter itself is always taken, even where this spot refuses: the moves that
        // follow say where a drop can go.
        drag->setAccepted(true);
        return true;
    }
    case QEvent::DragMove:
        OnDragMove(view, static_cast<QDragMoveEvent *>(event));
        return true;
    case QEvent::DragLeave:
        m_drag.End();
        SetDropRow(view, -1);
        UpdateStatus();
        return true;
    case QEvent::Drop:
        OnDrop(view, static_cast<QDropEvent *>(event));
        return true;
    default:
        return false;
    }
}

// The data carries the selected paths with no cut marker. The picture is the current row's icon,
// or row 0's when there is no current index. exec returns only once the drag is over.
void CSlListView::StartFileDrag(QAbstractItemView *view)
{
    const QStringList paths = SelectedPaths();
    if (paths.isEmpty())
        return;
    auto *drag = new QDrag(view);
    drag->setMimeData(MakeFileMimeData(paths, false));
    const QModelIndex current = m_pSelection->currentIndex();
    const QIcon icon = qvariant_cast<QIcon>(m_pModel->data(m_pModel->index(current.isValid() ? current.row() : 0, 0),
                                                           Qt::DecorationRole));
    if (!icon.isNull()) {
        drag->setPixmap(icon.pixmap(32, 32));
        // The hot spot puts the pointer 8 pixels into the 32x32 picture.
        drag->setHotSpot(QPoint(8, 8));
    }
    m_bDragSourceHere = true;
    // The outcome is the target's business: a drop here starts its own operation, a drop on
    // another program is done by that program and shows through the folder watch.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::IgnoreAction);
    // Reset however exec ended, and the highlight is hidden in case the drag ended over this list.
    m_bDragSourceHere = false;
    SetDropRow(view, -1);
}

// The target is the folder under the pointer when the row holds a directory. Otherwise, for a
// file, empty space or no row, it is the shown folder. Only folder rows are highlighted. An empty
// target refuses; otherwise m_drag.Effect picks the action from the keys and the allowed actions,
// and may fill refusal.
Qt::DropAction CSlListView::DropEffectAt(QAbstractItemView *view, const QPointF &pos, Qt::KeyboardModifiers modifiers,
                                         Qt::DropActions possible, QString &target, QString &refusal)
{
    const int row = view->indexAt(pos.toPoint()).row();
    const CFindData *entry = m_pModel->EntryAt(row);
    const bool onFolder = entry && entry->IsDirectory();
    target = onFolder ? m_pModel->FullPath(row) : m_strCurrentFolder;
    SetDropRow(view, onFolder ? row : -1);
    if (target.isEmpty())
        return Qt::IgnoreAction;
    return m_drag.Effect(target, modifiers, possible, refusal);
}

void CSlListView::OnDragMove(QAbstractItemView *view, QDragMoveEvent *event)
{
    QString target;
    QString refusal;
    const Qt::DropAction effect = DropEffectAt(view, event->position(), event->modifiers(),
                                               event->possibleActions(), target, refusal);
    if (effect == Qt::IgnoreAction) {
        if (!refusal.isEmpty())
            m_host.ShowStatus(refusal);
        event->setDropAction(Qt::IgnoreAction);
        // A refusal with a reason still takes the drop, so that letting go says why.
        event->setAccepted(!refusal.isEmpty());
        return;
    }
    // An accepted spot rewrites the status line, which may still show a refusal from an earlier
    // spot.
    UpdateStatus();
    event->setDropAction(effect);
    event->accept();
}

// The drop recomputes the effect at its own position. If no Begin is active, the data is read
// here. End returns the paths and ends the drag state, whether or not the drop is taken. A refusal
// at the drop becomes an error box, not a status text.
void CSlListView::OnDrop(QAbstractItemView *view, QDropEvent *event)
{
    if (!m_drag.IsActive())
        m_drag.Begin(event->mimeData());
    QString target;
    QString refusal;
    const Qt::DropAction effect = !m_drag.IsActive()
        ? Qt::IgnoreAction
        : DropEffectAt(view, event->position(), event->modifiers(), event->possibleActions(), target, refusal);
    SetDropRow(view, -1);
    const QStringList paths = m_drag.End();
    if (effect == Qt::IgnoreAction) {
        event->ignore();
        if (!refusal.isEmpty())
            ShowError(refusal);
        return;
    }
    // A link drop copies.
    if (!StartListFileOp(effect == Qt::MoveAction ? FO_MOVE : FO_COPY, paths, target)) {
        event->ignore();
        return;
    }
    event->setDropAction(effect);
    event->accept();
}

void CSlListView::SetDropRow(QAbstractItemView *view, int row)
{
    // Nothing to do when the row is unchanged and either the highlight is being hidden or it
    // already sits on this view's viewport.
    if (row == m_nDropRow && (row < 0 || (m_pDropHighlight && m_pDropHighlight->parent() == view->viewport())))
        return;
    m_nDropRow = row;
    if (row < 0) {
        if (m_pDropHighlight)
            m_pDropHighlight->hide();
        return;
    }
    // One highlight exists at a time. Moving to the other view deletes it and makes a new one on
    // that viewport.
    if (!m_pDropHighlight || m_pDropHighlight->parent() != view->viewport()) {
        delete m_pDropHighlight;
        m_pDropHighlight = new QRubberBand(QRubberBand::Rectangle, view->viewport());
        m_pDropHighlight->setObjectName(u"dropHighlight"_s);
    }
    QRect rect = view->visualRect(m_pModel->index(row, 0));
    // In the details view one index covers a single cell, so the band is widened to span from the
    // first column to the last.
    if (view == static_cast<QAbstractItemView *>(m_pDetails))
        rect = rect.united(view->visualRect(m_pModel->index(row, m_pModel->columnCount() - 1)));
    m_pDropHighlight->setGeometry(rect);
    m_pDropHighlight->show();
}
