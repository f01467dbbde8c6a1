// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/ComboToolBar.h"

#include "common/ui/HistComboBox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int OK_BUTTON_WIDTH = 64;

} // namespace

CComboToolBar::CComboToolBar(QWidget *parent)
    : QToolBar(parent)
{
    setObjectName(u"toolBar"_s);
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(Qt::TopToolBarArea);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(16, 16));

    m_pCombo = new CHistComboBox(this);
    m_pCombo->setObjectName(u"pathCombo"_s);
    m_pCombo->setAccessibleName(tr("Location"));
    m_pCombo->setAccessibleDescription(tr("The folder to open, with an optional file mask"));
    m_pCombo->setEditable(true);
    m_pCombo->setInsertPolicy(QComboBox::NoInsert);
    m_pCombo->setMaxVisibleItems(16);
    m_pCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    addWidget(m_pCombo);
    m_pCombo->installEventFilter(this);
    m_pCombo->lineEdit()->installEventFilter(this);
    m_pCombo->view()->installEventFilter(this);
    // History entries that begin with the typed text are offered in a list, never filled in:
    // Enter opens exactly what was typed.
    m_pCombo->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_pCombo->completer()->popup()->installEventFilter(this);
    // QComboBox also reports an item as chosen when the field is left holding its text; leaving
    // the field opens nothing here.
    disconnect(m_pCombo->lineEdit(), &QLineEdit::editingFinished, m_pCombo, nullptr);
    // An entry chosen from the drop-down opens at once.
    connect(m_pCombo, &QComboBox::activated, this, [this] { Q_EMIT openPathRequested(); });
}

QPushButton *CComboToolBar::AddOkButton()
{
    m_pOk = new QPushButton(tr("OK"), this);
    m_pOk->setObjectName(u"okButton"_s);
    m_pOk->setMinimumWidth(OK_BUTTON_WIDTH);
    addWidget(m_pOk);
    return m_pOk;
}

void CComboToolBar::SetComboWidth(int width)
{
    m_pCombo->setFixedWidth(std::max(width, 40));
}

void CComboToolBar::SetFlat(bool flat)
{
    for (QAction *action : actions()) {
        if (auto *button = qobject_cast<QToolButton *>(widgetForAction(action)))
            button->setAutoRaise(flat);
    }
}

void CComboToolBar::focusInEvent(QFocusEvent *event)
{
    QToolBar::focusInEvent(event);
    m_pCombo->setFocus();
    m_pCombo->lineEdit()->selectAll();
}

bool CComboToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QToolBar::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // The drop-down handles its own keys, Enter included: choosing an entry opens it.
    if (watched == m_pCombo->view())
        return false;
    if (watched == m_pCombo->completer()->popup())
        return HandleCompletionKey(key->key(), key->modifiers());
    return HandleKey(key->key(), key->modifiers());
}

// The completion list has the keyboard while it is up: Enter takes the entry the user moved to,
// if any, and then opens the field's text; Esc only closes the list.
bool CComboToolBar::HandleCompletionKey(int key, Qt::KeyboardModifiers modifiers)
{
    QAbstractItemView *popup = m_pCombo->completer()->popup();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (popup->currentIndex().isValid())
        m_pCombo->lineEdit()->setText(popup->currentIndex().data().toString());
    popup->hide();
    return HandleKey(key, modifiers);
}

bool CComboToolBar::HandleKey(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Tab:
        Q_EMIT focusTreeRequested();
        return true;
    case Qt::Key_Backtab:
        Q_EMIT focusListRequested();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_pOk)
            Q_EMIT pickRequested();
        else
            Q_EMIT openPathRequested();
        return true;
    case Qt::Key_Escape:
        Q_EMIT focusViewRequested();
        return true;
    case Qt::Key_Down:
        if (modifiers & Qt::AltModifier)
            return false;
        m_pCombo->showPopup();
        return true;
    default:
        return false;
    }
}
