// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlListKeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

namespace {

// Moves the current row to the first or the last row, selecting it, or with extend the rows
// from the current one to it.
void GoToEdge(QAbstractItemView &view, bool last, bool extend)
{
    const QAbstractItemModel *model = view.model();
    QItemSelectionModel *selection = view.selectionModel();
    const int rows = model->rowCount();
    // An empty model has no edge row to go to; without this return, End would ask for row -1.
    if (rows == 0)
        return;
    const int row = last ? rows - 1 : 0;
    const QModelIndex target = model->index(row, 0);
    const QModelIndex current = selection->currentIndex();
    // With Shift and a valid current row, the rows between it and the edge (in either order, every
    // column) replace the selection, and the current index moves to the edge without changing it
    // further. Example: current row 7 and Shift+Home select rows 0 to 7, and row 0 becomes
    // current.
    if (extend && current.isValid()) {
        const QItemSelection range(model->index(std::min(current.row(), row), 0),
                                   model->index(std::max(current.row(), row), model->columnCount() - 1));
        selection->select(range, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selection->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    } else {
        // Otherwise the edge row alone is selected and made current.
        selection->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    view.scrollTo(target);
}

} // namespace

bool HandleListKey(QAbstractItemView *view, const QKeyEvent &key)
{
    if (!view || !view->model() || !view->selectionModel())
        return false;
    // The keypad flag is dropped so that keypad Home and End act as the plain keys.
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    // Only the details layout is a QTableView; other layouts skip the sideways scroll and the
    // column reset below.
    const bool details = qobject_cast<QTableView *>(view) != nullptr;
    switch (key.key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
        // Alt or Meta leave the key to the view; Ctrl does not, so Ctrl+Home acts as Home.
        if (mods & (Qt::AltModifier | Qt::MetaModifier))
            return false;
        GoToEdge(*view, key.key() == Qt::Key_End, mods & Qt::ShiftModifier);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Only in the details and with no modifier; otherwise the view moves between items as
        // usual.
        if (!details || mods != Qt::NoModifier)
            return false;
        view->horizontalScrollBar()->triggerAction(key.key() == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                                                              : QAbstractSlider::SliderSingleStepAdd);
        return true;
    default:
        break;
    }
    // Type-ahead searches from the current index's column: keep that the name column.
    const QString text = key.text();
    // Only printable text without Ctrl or Alt. The current index moves to column 0 without
    // touching the selection, and returning false still lets the view run its own search.
    if (details && !text.isEmpty() && text.at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        const QModelIndex current = view->selectionModel()->currentIndex();
        if (current.isValid() && current.column() != 0)
            view->selectionModel()->setCurrentIndex(current.siblingAtColumn(0), QItemSelectionModel::NoUpdate);
    }
    return false;
}
