// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlOpenWithMenu.h"

#include "common/PrintfText.h"
#include "scanlet/list/SlDesktop.h"
#include "scanlet/list/SlStrings.h"

#include <QIcon>
#include <QMenu>

using namespace Qt::StringLiterals;

// QMenu::addMenu makes the submenu a child of menu, so it goes when menu goes; the returned
// pointer lets the caller work on the submenu further.
QMenu *AddOpenWithMenu(QMenu &menu, QObject *context, const QString &mimeType, const QStringList &paths)
{
    QMenu *openWith = menu.addMenu(LoadSlString(IDS_SL_MENU_OPEN_WITH));
    openWith->setObjectName(u"menuOpenWith"_s);
    const QList<SlAppInfo> apps = AppsForType(mimeType);
    for (const SlAppInfo &app : apps) {
        // The default application's name is wrapped in the "%s (default)" text; every other
        // application shows its name unchanged.
        const QString name = app.bDefault ? FormatPrintf(LoadSlString(IDS_SL_MENU_DEFAULT_APP), {app.strName})
                                          : app.strName;
        // The lambda holds its own copies of the id and the paths, so it still works after this
        // function returns; Qt drops the connection once context is destroyed.
        QAction *action = openWith->addAction(QIcon::fromTheme(app.strIcon), name, context,
                                              [id = app.strId, paths] { LaunchApp(id, paths); });
        // "app:" plus the application id gives each action a name it can be found by.
        action->setObjectName(u"app:"_s + app.strId);
    }
    // With no application the submenu holds one disabled line instead of being empty.
    if (apps.isEmpty())
        openWith->addAction(LoadSlString(IDS_SL_MENU_NO_APPS))->setEnabled(false);
    return openWith;
}
