// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/SortDialog.h"

#include "ui_SortDialog.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>

using namespace Qt::StringLiterals;

// m_list refers to the caller's list, which stays as it was until accept copies the rows back into
// it; a rejected dialog never writes to it.
CSortDialog::CSortDialog(QStringList &list, QWidget *parent)
    : QDialog(parent)
    , m_list(list)
    , m_ui(std::make_unique<Ui::CSortDialog>())
{
    m_ui->setupUi(this);
    m_ui->toolBar->setIconSize(QSize(16, 16));
    // The name is what assistive tools read; the tip adds the key.
    auto addTool = [this](const char *name, const QString &text, const QString &tip, const QString &icon,
                          QStyle::StandardPixmap fallback, auto slot) {
        // When the icon theme has no icon of that name, the style's standard pixmap is used
        // instead.
        QAction *action = m_ui->toolBar->addAction(
            QIcon::fromTheme(icon, style()->standardIcon(fallback)), text);
        action->setToolTip(tip);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
    };
    addTool("deleteAction", tr("Delete"), tr("Delete (Del)"), u"edit-delete"_s, QStyle::SP_TrashIcon,
            [this] { DeleteSelected(); });
    addTool("upAction", tr("Move Up"), tr("Move Up (Alt+Up)"), u"go-up"_s, QStyle::SP_ArrowUp,
            [this] { MoveSelected(-1); });
    addTool("downAction", tr("Move Down"), tr("Move Down (Alt+Down)"), u"go-down"_s, QStyle::SP_ArrowDown,
            [this] { MoveSelected(1); });
    m_ui->favoritesList->addItems(m_list);
    // The filter lets Delete and Alt+Up/Alt+Down act on the list while it has the keyboard focus.
    m_ui->favoritesList->installEventFilter(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &CSortDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &CSortDialog::reject);
}

CSortDialog::~CSortDialog() = default;

void CSortDialog::DeleteSelected()
{
    QListWidget *list = m_ui->favoritesList;
    const int row = list->currentRow();
    // A negative row means there is no current item; a current item that is not selected is also
    // left alone.
    if (row < 0 || !list->currentItem()->isSelected())
        return;
    delete list->takeItem(row);
    // The row that slid up into the gap becomes current, or the new last row when the last one
    // went: with three rows, deleting row 2 leaves count 2, so row min(2, 1) = 1.
    if (list->count() > 0)
        list->setCurrentRow(std::min(row, list->count() - 1));
}

void CSortDialog::MoveSelected(int step)
{
    QListWidget *list = m_ui->favoritesList;
    const int row = list->currentRow();
    const int to = row + step;
    // Moving the first row up (to = -1) or the last row down (to = count) does nothing.
    if (row < 0 || to < 0 || to >= list->count())
        return;
    // takeItem removes the item without deleting it, so the same item is put back at index to of
    // the shortened list.
    list->insertItem(to, list->takeItem(row));
    list->setCurrentRow(to);
}

void CSortDialog::accept()
{
    // The caller's list is rebuilt from the rows in the order they now have.
    m_list.clear();
    for (int i = 0; i < m_ui->favoritesList->count(); ++i)
        m_list.append(m_ui->favoritesList->item(i)->text());
    QDialog::accept();
}

bool CSortDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->favoritesList && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete) {
            DeleteSelected();
            // Returning true consumes the key, so the list does not also handle it, for example by
            // moving the current row with the arrow.
            return true;
        }
        if (key->modifiers() & Qt::AltModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            MoveSelected(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
