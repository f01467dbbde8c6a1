// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The folder browser program: beside the running program first, so an installed pair finds each
// other, then on PATH. Empty when there is none.
QString FindBrowser();
// Starts the browser on its own with an argument list (never through a shell). False when it is
// missing or could not be started.
bool StartBrowser(const QStringList &arguments = {});
