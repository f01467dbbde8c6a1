// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

class CFwInfoCtrl;
class QMenu;
class QTimer;

// The copy tool's notification-area icon with its two menus: "Tray" on a right click and the run
// menu of the sheets on a left click. It only reports what the user chose; the application
// decides what that means.
class CTrayIcon : public QObject
{
    Q_OBJECT

public:
    // Supplies the current sheets (the first tab included) each time the run menu is built.
    using SheetSource = std::function<const CFwInfoCtrl &()>;

    // The highest sheet index the run menu can start; later sheets are listed but inert.
    static constexpr int MAX_RUN_INDEX = 32;

    CTrayIcon(const QIcon &icon, SheetSource fnSheets, QObject *parent = nullptr);
    ~CTrayIcon() override;

    // Shows the icon; false when the desktop has no notification area.
    bool Show();

    // The run menu for sheets: one entry per sheet from index 1 on, ticked when it carries the
    // Backup mark, then the backup set. Null when there is only the first tab.
    std::unique_ptr<QMenu> BuildExecMenu(const CFwInfoCtrl &sheets);
    // What a click on the icon does; the icon's activations arrive here. A left click opens the
    // run menu only once the double-click interval has passed without a second click: a menu
    // opened at once would lie under the pointer and take the second click as its choice.
    void OnActivated(QSystemTrayIcon::ActivationReason reason);

    QMenu *TrayMenu() const { return m_pTrayMenu.get(); }
    // The run menu of the last left click (null before it or with only the first tab).
    QMenu *ExecMenu() const { return m_pExecMenu.get(); }
    bool IsMenuOpen() const { return m_bMenuOpen; }
    // A left click waits to see whether it is the first of a double click.
    bool IsExecMenuPending() const;

Q_SIGNALS:
    void showRequested();
    void startBrowserRequested();
    void backupSetRequested();
    // index: the sheet's tab index (1 to MAX_RUN_INDEX).
    void sheetRequested(int index);
    void exitRequested();

private:
    void BuildTrayMenu();
    void TrackMenuOpen(QMenu *pMenu);
    void OnMenuClosed();
    void PopupExecMenu();

    SheetSource m_fnSheets;
    std::unique_ptr<QMenu> m_pTrayMenu;
    std::unique_ptr<QMenu> m_pExecMenu;
    QSystemTrayIcon *m_pIcon = nullptr;
    QTimer *m_pClickTimer = nullptr; // runs from a left click until the run menu may open
    bool m_bMenuOpen = false;
    bool m_bShowPending = false; // a double click came while a menu was open
};
