// SPDX-License-Identifier: GPL-3.0-or-later
// The list as drag source and drop target. The data is text/uri-list (with the desktops' copy
// markers), so files go to and come from other programs as well.
#include "scanlet/list/SlListDragDrop.h"

#include "scanlet/list/ListFeatureHost.h"

#include "common/PathText.h"
#include "common/PrintfText.h"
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

CSlListDragDrop::CSlListDragDrop(IListFeatureHost &host)
    : m_view(host)
{
}

CSlListDragDrop::~CSlListDragDrop() = default;

// Returns the details or icons view whose viewport watched is; null for any other object, which
// Filter then lets pass untouched.
QAbstractItemView *CSlListDragDrop::ViewOfViewport(QObject *watched) const
{
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_view.DetailsView()), static_cast<QAbstractItemView *>(m_view.IconsView())})
        if (watched == view->viewport())
            return view;
    return nullptr;
}

bool CSlListDragDrop::Filter(QObject *watched, QEvent *event)
{
    QAbstractItemView *view = ViewOfViewport(watched);
    if (!view)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool onItem = view->indexAt(mouse->position().toPoint()).isValid();
        // A press is a drag candidate only with the left button on an item; (-1, -1) marks that
        // there is none.
        m_pressPos = mouse->button() == Qt::LeftButton && onItem ? mouse->position().toPoint() : QPoint(-1, -1);
        return false;
    }
    case QEvent::MouseButtonRelease:
        m_pressPos = QPoint(-1, -1);
        return false;
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A drag needs a candidate press, the left button still down, no edit running, and a move
        // of at least the platform's drag distance; otherwise the view handles the move itself.
        if (m_pressPos.x() < 0 || !(mouse->buttons() & Qt::LeftButton) || m_view.IsEditing()
            || (mouse->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            return false;
        const QModelIndex pressed = view->indexAt(m_pressPos);
        // Cleared before any check below, so one press starts at most one drag.
        m_pressPos = QPoint(-1, -1);
        // Only a press on a selected row drags, never in the drive listing; returning false leaves
        // the move to the view's own handling.
        if (!pressed.isValid() || !m_view.Selection()->isRowSelected(pressed.row()) || m_view.Kind() == LK_DRIVES)
            return false;
        StartFileDrag(view);
        return true;
    }
    case QEvent::DragEnter: {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        // Data m_drag cannot take, no listing shown (kind below 0) or the drive listing refuse the
        // drag; End is called anyway to clear what Begin may have kept.
        if (!m_drag.Begin(drag->mimeData()) || m_view.Kind() < 0 || m_view.Kind() == LK_DRIVES) {
            m_drag.End();
            drag->ignore();
            return true;
        }
        // Clears any highlight left from before, then the first move places one at the pointer.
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
        m_view.UpdateStatus();
        return true;
    case QEvent::Drop:
        OnDrop(view, static_cast<QDropEvent *>(event));
        return true;
    default:
        return false;
    }
}

void CSlListDragDrop::StartFileDrag(QAbstractItemView *view)
{
    const QStringList paths = m_view.SelectedPaths();
    if (paths.isEmpty())
        return;
    auto *drag = new QDrag(view);
    drag->setMimeData(MakeFileMimeData(paths, false));
    const QModelIndex current = m_view.Selection()->currentIndex();
    // The drag picture is the icon of the current row, or of row 0 when there is no current index.
    const QIcon icon = qvariant_cast<QIcon>(m_view.Model()->data(m_view.Model()->index(current.isValid() ? current.row() : 0, 0),
                                                           Qt::DecorationRole));
    if (!icon.isNull()) {
        drag->setPixmap(icon.pixmap(32, 32));
        drag->setHotSpot(QPoint(8, 8));
    }
    // The outcome is the target's business: a drop here starts its own operation, a drop on
    // another program is done by that program and shows through the folder watch.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::IgnoreAction);
    // Once exec returns, whatever the outcome, the drop highlight is cleared.
    SetDropRow(view, -1);
}

Qt::DropAction CSlListDragDrop::DropEffectAt(QAbstractItemView *view, const QPointF &pos, Qt::KeyboardModifiers modifiers,
                                         Qt::DropActions possible, QString &target, QString &refusal)
{
    // A spot on no folder row, or on no row, targets the shown folder; a folder row targets that
    // folder and is highlighted.
    const int row = view->indexAt(pos.toPoint()).row();
    const CFindData *entry = m_view.Model()->EntryAt(row);
    const bool onFolder = entry && entry->IsDirectory();
    target = onFolder ? m_view.Model()->FullPath(row) : m_view.CurrentFolder();
    SetDropRow(view, onFolder ? row : -1);
    // No shown folder means nowhere to drop, refused without a reason.
    if (target.isEmpty())
        return Qt::IgnoreAction;
    // m_drag picks the effect from the modifiers and the allowed actions, and fills refusal when
    // it declines.
    return m_drag.Effect(target, modifiers, possible, refusal);
}

void CSlListDragDrop::OnDragMove(QAbstractItemView *view, QDragMoveEvent *event)
{
    QString target;
    QString refusal;
    const Qt::DropAction effect = DropEffectAt(view, event->position(), event->modifiers(),
                                               event->possibleActions(), target, refusal);
    if (effect == Qt::IgnoreAction) {
        if (!refusal.isEmpty())
            m_view.ShowStatus(refusal);
        event->setDropAction(Qt::IgnoreAction);
        // A refusal with a reason still takes the drop, so that letting go says why.
        event->setAccepted(!refusal.isEmpty());
        return;
    }
    // An accepted spot restores the usual status text after a refusal shown earlier.
    m_view.UpdateStatus();
    event->setDropAction(effect);
    event->accept();
}

void CSlListDragDrop::OnDrop(QAbstractItemView *view, QDropEvent *event)
{
    // When no drag state is active here, the dropped data is taken now; if it still cannot be
    // taken, the drop is ignored.
    if (!m_drag.IsActive())
        m_drag.Begin(event->mimeData());
    QString target;
    QString refusal;
    const Qt::DropAction effect = !m_drag.IsActive()
        ? Qt::IgnoreAction
        : DropEffectAt(view, event->position(), event->modifiers(), event->possibleActions(), target, refusal);
    // The highlight goes and the drag state ends before any operation starts; End hands back the
    // paths the data carried.
    SetDropRow(view, -1);
    const QStringList paths = m_drag.End();
    if (effect == Qt::IgnoreAction) {
        event->ignore();
        if (!refusal.isEmpty())
            m_view.ShowError(refusal);
        return;
    }
    // A link drop copies.
    if (!m_view.StartListFileOp(effect == Qt::MoveAction ? FO_MOVE : FO_COPY, paths, target)) {
        // When the file operation does not start, the drop is ignored, so the source is told
        // nothing was done.
        event->ignore();
        return;
    }
    event->setDropAction(effect);
    event->accept();
}

void CSlListDragDrop::SetDropRow(QAbstractItemView *view, int row)
{
    // Nothing changes when the row is the same and either no highlight is wanted or it already
    // sits in this view's viewport; the same row in the other view still moves it.
    if (row == m_nDropRow && (row < 0 || (m_pDropHighlight && m_pDropHighlight->parent() == view->viewport())))
        return;
    m_nDropRow = row;
    if (row < 0) {
        if (m_pDropHighlight)
            m_pDropHighlight->hide();
        return;
    }
    // The highlight must be a child of the viewport under the pointer, so it is rebuilt when the
    // drag moves to the other view.
    if (!m_pDropHighlight || m_pDropHighlight->parent() != view->viewport()) {
        delete m_pDropHighlight;
        m_pDropHighlight = new QRubberBand(QRubberBand::Rectangle, view->viewport());
        m_pDropHighlight->setObjectName(u"dropHighlight"_s);
    }
    QRect rect = view->visualRect(m_view.Model()->index(row, 0));
    // In the details view the highlight runs from the first to the last column, covering the whole
    // row.
    if (view == static_cast<QAbstractItemView *>(m_view.DetailsView()))
        rect = rect.united(view->visualRect(m_view.Model()->index(row, m_view.Model()->columnCount() - 1)));
    m_pDropHighlight->setGeometry(rect);
    m_pDropHighlight->show();
}
