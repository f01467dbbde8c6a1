// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/BrowserLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {
const QString BROWSER_PROGRAM = u"scanlet"_s;
}

QString FindBrowser()
{
    // A copy beside this program wins over one on PATH, so an installed pair uses its own partner.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(BROWSER_PROGRAM);
    const QFileInfo info(beside);
    // isFile keeps a folder of the same name from being taken for the program.
    if (info.isFile() && info.isExecutable())
        return beside;
    return QStandardPaths::findExecutable(BROWSER_PROGRAM);
}

bool StartBrowser(const QStringList &arguments)
{
    const QString program = FindBrowser();
    // An empty path is never handed to QProcess.
    return !program.isEmpty() && QProcess::startDetached(program, arguments);
}
