// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/StartUp.h"

#include "common/ui/DisplayCheck.h"
#include "scanlet/archive/SlArchivePath.h"
#include "scanlet/shell/BrowsePath.h"
#include "scanlet/shell/ShellStrings.h"
#include "scanlet/shell/SlCommandLineInfo.h"

#include <QFileInfo>

#include <cstdio>

int RunWithoutWindow(const QStringList &args)
{
    CSlCommandLineInfo info;
    info.Parse(args);
    if (info.m_bHelp) {
        std::fputs(USAGE_TEXT.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (info.m_bVersion) {
        std::printf("scanlet %s\n", SCANLET_VERSION);
        return 0;
    }
    if (!CanShowWindows()) {
        std::fputs(NEEDS_DISPLAY.toLocal8Bit().constData(), stderr);
        return 1;
    }
    // -1 means nothing was printed and the caller goes on to open the window. Help and version are
    // checked before the display, so they work without one.
    return -1;
}

bool CanShowWindows()
{
    // A non-empty QT_QPA_PLATFORM counts even when HasDisplay finds no display.
    return HasDisplay() || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

QString StartFolderFromArgument(const QString &argument, const QString &workingFolder)
{
    const QString path = CleanBrowsePath(argument, workingFolder);
    QString archive;
    QString inside;
    // A file that splits as an archive path is kept, so the archive itself opens; any other file
    // gives its folder. A path that does not exist is not a file and is returned as cleaned.
    if (QFileInfo(path).isFile() && !SplitArchivePath(path, archive, inside))
        return QFileInfo(path).path();
    return path;
}
