// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the browser does before it has a window: --help and --version, which work without a
// display, and the check that there is one. Returns the exit status when the program ends here
// (the text went to standard output or standard error), -1 when the window program starts.
int RunWithoutWindow(const QStringList &args);

// True when a window can be shown: an X11 or Wayland display is named, or Qt was told which
// platform plugin to use (QT_QPA_PLATFORM, such as offscreen).
bool CanShowWindows();

// The folder a folder argument opens: a file:// URI becomes its path, a relative path is taken
// below workingFolder, and a file that is no archive opens the folder that holds it.
QString StartFolderFromArgument(const QString &argument, const QString &workingFolder);
