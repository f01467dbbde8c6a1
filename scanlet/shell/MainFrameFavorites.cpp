// SPDX-License-Identifier: GPL-3.0-or-later
// The Favorites menu: add the shown path, open a favorite, organize the list.
#include "scanlet/shell/MainFrame.h"

#include "common/ui/HistComboBox.h"
#include "scanlet/shell/BrowserSettings.h"
#include "scanlet/shell/ComboToolBar.h"
#include "scanlet/shell/Favorites.h"
#include "scanlet/shell/SortDialog.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

// The Add action, the Organize action and the separator must come first, in this order:
// RebuildFavoritesMenu keeps the first three entries and replaces everything after them.
void CMainFrame::CreateFavoritesMenu()
{
    m_pFavoritesMenu = menuBar()->addMenu(tr("F&avorites"));
    m_pFavoritesMenu->setObjectName(u"favoritesMenu"_s);
    QAction *add = m_pFavoritesMenu->addAction(tr("&Add to Favorites"), this, &CMainFrame::AddToFavorites);
    add->setObjectName(u"action%1"_s.arg(ID_FAV_ADD));
    add->setStatusTip(tr("Add the folder shown to the favorites"));
    QAction *organize = m_pFavoritesMenu->addAction(tr("&Organize Favorites..."), this,
                                                    &CMainFrame::OrganizeFavorites);
    organize->setObjectName(u"action%1"_s.arg(ID_FAV_ORGANIZE));
    organize->setStatusTip(tr("Show the list of favorites to arrange it"));
    m_pFavoritesMenu->addSeparator();
    RebuildFavoritesMenu();
}

void CMainFrame::RebuildFavoritesMenu()
{
    const QList<QAction *> actions = m_pFavoritesMenu->actions();
    // Index 3 skips Add, Organize and the separator. Each later action is removed and deleted, so
    // its triggered connection goes with it and no stale favorite stays in the menu.
    for (qsizetype i = 3; i < actions.size(); ++i) {
        m_pFavoritesMenu->removeAction(actions[i]);
        delete actions[i];
    }
    // Every favorite opens, however many there are.
    const QStringList &favorites = m_settings.m_aFavor;
    for (int i = 0; i < favorites.size(); ++i) {
        QAction *action = m_pFavoritesMenu->addAction(FavoriteMenuText(i, favorites[i]));
        // Object names follow the list position from ID_FAV_FIRST, so the third favorite gets
        // ID_FAV_FIRST + 2.
        action->setObjectName(u"action%1"_s.arg(ID_FAV_FIRST + i));
        // The init-capture holds a copy of the path, so the action opens the folder it was built
        // for even after the list changes.
        connect(action, &QAction::triggered, this, [this, path = favorites[i]] { OpenPath(path); });
    }
}

void CMainFrame::AddToFavorites()
{
    // Takes the text now in the toolbar's path combo, then rebuilds the menu so the new entry
    // shows at once.
    AddFavorite(m_settings.m_aFavor, m_pToolBar->PathCombo()->currentText());
    RebuildFavoritesMenu();
}

void CMainFrame::OrganizeFavorites()
{
    CSortDialog dialog(m_settings.m_aFavor, this);
    // The menu is rebuilt only on OK; a cancelled dialog leaves the menu as it was.
    if (dialog.exec() == QDialog::Accepted)
        RebuildFavoritesMenu();
}
