// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolBar>

class CHistComboBox;
class QPushButton;

// The frame's toolbar: the path combo in the first slot, as wide as the tree pane, then the
// command buttons; in pick mode an "OK" button stands where Refresh would be.
class CComboToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit CComboToolBar(QWidget *parent = nullptr);

    CHistComboBox *PathCombo() const { return m_pCombo; }
    QPushButton *OkButton() const { return m_pOk; }
    // In pick mode, before refresh: the button that hands the folder back.
    QPushButton *AddOkButton();
    void SetComboWidth(int width);
    // Flat buttons that show their frame only under the pointer, else raised ones.
    void SetFlat(bool flat);

Q_SIGNALS:
    void openPathRequested();   // Enter, or an entry chosen from the drop-down
    void pickRequested();       // Enter in pick mode with the drop-down closed
    void focusTreeRequested();  // Tab
    void focusListRequested();  // Shift+Tab
    void focusViewRequested();  // Esc

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
    bool HandleCompletionKey(int key, Qt::KeyboardModifiers modifiers);

    CHistComboBox *m_pCombo = nullptr;
    QPushButton *m_pOk = nullptr;
};
