// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/TrayIcon.h"

#include <QMenu>
#include <QSystemTrayIcon>

using namespace Qt::StringLiterals;

// The menu has no Qt parent and is owned by the unique pointer; the tray icon is a child of this
// object and is destroyed with it.
CTrayIcon::CTrayIcon(const QIcon &icon, QObject *parent)
    : QObject(parent)
    , m_pMenu(std::make_unique<QMenu>())
    , m_pIcon(new QSystemTrayIcon(icon, this))
{
    m_pIcon->setToolTip(u"Ferrow"_s);
    BuildMenu();
    m_pIcon->setContextMenu(m_pMenu.get());
    // A single or double click opens the main window; a context click is left to the context menu.
    connect(m_pIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    Q_EMIT showRequested();
            });
}

CTrayIcon::~CTrayIcon() = default;

bool CTrayIcon::Show()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    m_pIcon->show();
    return true;
}

void CTrayIcon::BuildMenu()
{
    m_pMenu->addAction(u"&Open Ferrow"_s, this, &CTrayIcon::showRequested);
    m_pMenu->addAction(u"Run the &backup set"_s, this, &CTrayIcon::backupSetRequested);
    // The submenu is kept so SetSheets can empty and refill it.
    m_pSheetMenu = m_pMenu->addMenu(u"&Run"_s);
    m_pMenu->addAction(u"Open the &log"_s, this, &CTrayIcon::openLogRequested);
    m_pMenu->addSeparator();
    m_pMenu->addAction(u"E&xit Ferrow"_s, this, &CTrayIcon::exitRequested);
}

void CTrayIcon::SetSheets(const QStringList &titles, bool hasBackup)
{
    // Index 1 is the backup-set action only because BuildMenu adds it second; changing that order
    // breaks this line.
    m_pMenu->actions().at(1)->setEnabled(hasBackup);
    m_pSheetMenu->clear();
    for (qsizetype i = 0; i < titles.size(); ++i) {
        // The first title asks for index 1, matching CRunQueue, where 0 stands for the backup set.
        const int index = int(i) + 1;
        m_pSheetMenu->addAction(titles.at(i), this, [this, index] { Q_EMIT sheetRequested(index); });
    }
    // With no titles the Run submenu is greyed out rather than opened empty.
    m_pSheetMenu->menuAction()->setEnabled(!titles.isEmpty());
}
