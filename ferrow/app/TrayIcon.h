// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QObject>
#include <QStringList>

#include <memory>

class QMenu;
class QSystemTrayIcon;

// The copy tool's notification-area icon with its context menu. It only reports what the user
// chose; the application decides what that means.
class CTrayIcon : public QObject
{
    Q_OBJECT

public:
    explicit CTrayIcon(const QIcon &icon, QObject *parent = nullptr);
    ~CTrayIcon() override;

    // Shows the icon; false when the desktop has no notification area.
    bool Show();
    // Rebuilds the run entries: one per sheet after the first (titles in tab order), the backup
    // set enabled only when hasBackup.
    void SetSheets(const QStringList &titles, bool hasBackup);

    QMenu *Menu() const { return m_pMenu.get(); }

Q_SIGNALS:
    void showRequested();
    void backupSetRequested();
    // index: the sheet's tab index (1 and on).
    void sheetRequested(int index);
    void openLogRequested();
    void exitRequested();

private:
    void BuildMenu();

    std::unique_ptr<QMenu> m_pMenu;
    QMenu *m_pSheetMenu = nullptr;
    QSystemTrayIcon *m_pIcon = nullptr;
};
