// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/gui/TrayIcon.h"

#include "ferrow/engine/FwInfoCtrl.h"
#include "ferrow/engine/FwStrings.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QStyleHints>
#include <QTimer>

// The tray menu has no Qt parent and is owned here; the icon and the click timer are children of
// this object.
CTrayIcon::CTrayIcon(const QIcon &icon, SheetSource fnSheets, QObject *parent)
    : QObject(parent)
    , m_fnSheets(std::move(fnSheets))
    , m_pTrayMenu(std::make_unique<QMenu>())
    , m_pIcon(new QSystemTrayIcon(icon, this))
    , m_pClickTimer(new QTimer(this))
{
    m_pClickTimer->setSingleShot(true);
    // Single-shot at the double-click interval: when it expires, no second click came, and the run
    // menu may open.
    m_pClickTimer->setInterval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    connect(m_pClickTimer, &QTimer::timeout, this, &CTrayIcon::PopupExecMenu);
    m_pIcon->setToolTip(LoadFwString(IDS_APP_NAME));
    BuildTrayMenu();
    // Built once and handed to the icon as its context menu; the run menu, by contrast, is rebuilt
    // on each left click.
    m_pIcon->setContextMenu(m_pTrayMenu.get());
    connect(m_pIcon, &QSystemTrayIcon::activated, this, &CTrayIcon::OnActivated);
}

CTrayIcon::~CTrayIcon() = default;

bool CTrayIcon::Show()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    m_pIcon->show();
    return true;
}

void CTrayIcon::BuildTrayMenu()
{
    m_pTrayMenu->addAction(LoadFwString(IDS_TRAY_OPEN), this, &CTrayIcon::showRequested);
    m_pTrayMenu->addAction(LoadFwString(IDS_TRAY_START_BROWSER), this, &CTrayIcon::startBrowserRequested);
    m_pTrayMenu->addSeparator();
    m_pTrayMenu->addAction(LoadFwString(IDS_TRAY_EXIT), this, &CTrayIcon::exitRequested);
    TrackMenuOpen(m_pTrayMenu.get());
}

std::unique_ptr<QMenu> CTrayIcon::BuildExecMenu(const CFwInfoCtrl &sheets)
{
    // Index 0 is the first tab, which is never listed, so a count of 0 or 1 leaves nothing to
    // show.
    if (sheets.GetCount() <= 1)
        return nullptr;
    auto pMenu = std::make_unique<QMenu>();
    for (int index = 1; index < sheets.GetCount(); ++index) {
        const CFwInfo &sheet = sheets.GetSheet(index);
        // A label's '&' is text, not a shortcut marker.
        QAction *pItem = pMenu->addAction(sheet.FormatTitle().replace(u'&', QStringLiteral("&&")));
        pItem->setCheckable(true);
        // The tick only reflects the Backup option; this code does not write a toggled tick back,
        // and the next left click rebuilds the menu from the sheets.
        pItem->setChecked((sheet.m_nOptions & OPT_BACKUP) != 0);
        // Past the last run command a sheet is shown but cannot be started from here.
        if (index <= MAX_RUN_INDEX)
            connect(pItem, &QAction::triggered, this, [this, index] { Q_EMIT sheetRequested(index); });
    }
    pMenu->addSeparator();
    QAction *pBackup = pMenu->addAction(LoadFwString(IDS_TRAY_RUN_BACKUP_SET), this,
                                        &CTrayIcon::backupSetRequested);
    // Greyed out when CountBackupSheets reports no backup sheet.
    pBackup->setEnabled(sheets.CountBackupSheets(-1) > 0);
    TrackMenuOpen(pMenu.get());
    return pMenu;
}

void CTrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        // The first click of a double click arrives as a Trigger too.
        if (!m_bMenuOpen && !m_pClickTimer->isActive())
            m_pClickTimer->start();
        break;
    case QSystemTrayIcon::DoubleClick:
        // Stopping the timer drops the run menu that the first click scheduled.
        m_pClickTimer->stop();
        // With a menu on screen, the show waits until that menu closes and is then sent from
        // OnMenuClosed.
        if (m_bMenuOpen)
            m_bShowPending = true;
        else
            Q_EMIT showRequested();
        break;
    default:
        // The context menu is the platform's to show on a right click.
        break;
    }
}

bool CTrayIcon::IsExecMenuPending() const
{
    return m_pClickTimer->isActive();
}

void CTrayIcon::PopupExecMenu()
{
    // Never replace a menu that is still on screen.
    if (m_bMenuOpen || !m_fnSheets)
        return;
    // Assigning destroys the previous run menu, which is why this returns early while any menu is
    // open.
    m_pExecMenu = BuildExecMenu(m_fnSheets());
    if (m_pExecMenu)
        m_pExecMenu->popup(QCursor::pos());
}

void CTrayIcon::TrackMenuOpen(QMenu *pMenu)
{
    // Both menus report through here, so m_bMenuOpen covers whichever one is showing.
    connect(pMenu, &QMenu::aboutToShow, this, [this] { m_bMenuOpen = true; });
    connect(pMenu, &QMenu::aboutToHide, this, &CTrayIcon::OnMenuClosed);
}

void CTrayIcon::OnMenuClosed()
{
    m_bMenuOpen = false;
    if (!m_bShowPending)
        return;
    m_bShowPending = false;
    // Posted, so an item chosen in the closing menu is handled first.
    QMetaObject::invokeMethod(this, &CTrayIcon::showRequested, Qt::QueuedConnection);
}
