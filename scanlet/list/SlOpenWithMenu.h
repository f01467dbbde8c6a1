// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QMenu;
class QObject;

// Adds the "Open With" submenu to menu: the applications registered for mimeType, the default
// one first and marked, each launching paths; a disabled line when there are none. The list's
// and the tree's context menus share it. context owns the actions' connections.
QMenu *AddOpenWithMenu(QMenu &menu, QObject *context, const QString &mimeType, const QStringList &paths);
