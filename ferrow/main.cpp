// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/l10n/Translations.h"
#include "common/ui/DisplayCheck.h"
#include "ferrow/app/AppInfo.h"
#include "ferrow/app/CommandLine.h"
#include "ferrow/app/FerrowConsoleApp.h"
#include "ferrow/app/StartPath.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    // argv[0] is skipped, and the remaining arguments are decoded with the local 8-bit codec.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    CFwCommandLineInfo commandLine;
    commandLine.ParseCommandLine(arguments);
    // Unknown switches end the program before any application object exists.
    if (!commandLine.m_aUnknownFlags.isEmpty())
        return ReportUnknownSwitches(commandLine.m_aUnknownFlags);
    if (ChooseStartPath(commandLine, HasDisplay()) == StartPath::Gui)
        return RunGuiModule(argc, argv);
    // On the console path, translations are installed before the run, and the program name is
    // dropped from the arguments.
    QCoreApplication app(argc, argv);
    InstallTranslations();
    return CFerrowConsoleApp().Run(QCoreApplication::arguments().mid(1));
}
