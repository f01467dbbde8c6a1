// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/l10n/Translations.h"
#include "scanlet/archive/Archiver.h"
#include "scanlet/shell/ScanletApp.h"
#include "scanlet/shell/StartUp.h"

#include <QApplication>
#include <QIcon>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    // The headless path gets the arguments decoded from the local 8-bit encoding, without argv[0].
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    // Before QApplication, which aborts the program when it finds no display.
    if (const int status = RunWithoutWindow(args); status >= 0)
        return status;

    CArchiver::PinLocalTimeZone(); // before any thread starts
    QApplication app(argc, argv);
    InstallTranslations();
    QApplication::setApplicationName(u"scanlet"_s);
    QApplication::setDesktopFileName(u"scanlet"_s);
    // Registering the "icons" resource makes the ":/icons/" path on the next line resolve.
    Q_INIT_RESOURCE(icons);
    QApplication::setWindowIcon(QIcon(u":/icons/scanlet.svg"_s));
    QApplication::setQuitOnLastWindowClosed(true);

    CScanletApp scanlet;
    // The arguments here are the ones QApplication kept, without the program name. A false result
    // ends with status 1 without entering the event loop.
    if (!scanlet.InitInstance(app.arguments().mid(1)))
        return 1;
    // The event loop's exit code passes through ExitInstance, whose return becomes the process
    // status.
    return scanlet.ExitInstance(QApplication::exec());
}
