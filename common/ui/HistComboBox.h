// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QFont>
#include <QStringList>

// An editable combo box whose drop-down list is a most-recently-used history, newest first.
// The history list belongs to the owner, who persists it; the control updates it when the
// field loses the focus and rebuilds its items from it when the list drops down.
class CHistComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CHistComboBox(QWidget *parent = nullptr);

    // Replaces the edit text; selects all of it when the field has the keyboard focus.
    void SetText(const QString &text);
    // Sets the control's font now and remembers it.
    void SetFont(const QFont &font);

    // Only texts with a character at or above 'A' enter a history, so "*.*" or "/" do not.
    static bool HasLetter(const QString &text);

    void showPopup() override;
    // Puts text at the top of the history (texts without a letter stay out); the oldest entry
    // beyond the maximum goes.
    void AddToHistory(const QString &text);

    // Owned by the caller; null: a plain combo box.
    QStringList *m_pHistory = nullptr;
    int m_nMaxHistory = 10;
    // False: leaving the field keeps nothing; the owner adds what it opened.
    bool m_bAddOnFocusOut = true;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:

    QFont m_font;
};
