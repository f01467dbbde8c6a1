// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/HistComboBox.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

namespace {

qsizetype IndexIgnoringCase(const QStringList &list, const QString &text)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

CHistComboBox::CHistComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    // The items mirror the history and are rebuilt at each drop-down; Return must not add one.
    setInsertPolicy(QComboBox::NoInsert);
}

void CHistComboBox::SetText(const QString &text)
{
    setEditText(text);
    if (QLineEdit *edit = lineEdit(); edit && edit->hasFocus())
        edit->selectAll();
}

void CHistComboBox::SetFont(const QFont &font)
{
    m_font = font;
    setFont(m_font);
}

bool CHistComboBox::HasLetter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() >= u'A'; });
}

void CHistComboBox::showPopup()
{
    if (m_pHistory) {
        const QString text = currentText();
        if (HasLetter(text)) {
            const qsizetype index = IndexIgnoringCase(*m_pHistory, text);
            if (index >= 0) {
                m_pHistory->removeAt(index);
                m_pHistory->prepend(text);
            }
        }
        {
            // Rebuilding is not a choice of the user; owners hear only real selections.
            const QSignalBlocker blocker(this);
            clear();
            addItems(*m_pHistory);
            // No item is current, so picking any entry, the first included, is reported.
            setCurrentIndex(-1);
            setEditText(text);
        }
    }
    QComboBox::showPopup();
}

void CHistComboBox::focusOutEvent(QFocusEvent *event)
{
    // Opening a drop-down, our own list above all, lends it the focus until it closes; that
    // is not leaving the field.
    const bool toPopup =
        event->reason() == Qt::PopupFocusReason || view()->window()->isVisible();
    if (!toPopup && m_bAddOnFocusOut)
        AddToHistory(currentText());
    QComboBox::focusOutEvent(event);
}

void CHistComboBox::AddToHistory(const QString &text)
{
    if (!m_pHistory || text.isEmpty() || !HasLetter(text))
        return;
    const qsizetype index = IndexIgnoringCase(*m_pHistory, text);
    if (index >= 0)
        m_pHistory->removeAt(index);
    // A maximum below one (a damaged setting) still keeps the newest entry rather than
    // asking the list for a negative size.
    const qsizetype keep = std::max(m_nMaxHistory - 1, 0);
    if (m_pHistory->size() > keep)
        m_pHistory->resize(keep);
    m_pHistory->prepend(text);
}
