// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/AppInfo.h"

#include <cstdio>

using namespace Qt::StringLiterals;

QString AppVersionText()
{
    // FERROW_VERSION must be a plain character string supplied by the build; it is read as
    // Latin-1.
    return u"ferrow "_s + QLatin1String(FERROW_VERSION);
}

QString AppUsageText()
{
    // The exit statuses listed here are the values of BatchExit and EXIT_USAGE, so changing one of
    // those means changing this text too.
    return u"Usage: ferrow [-console] LABEL...\n"
           u"       ferrow [-console] -backup\n"
           u"       ferrow -h | --help | -V | --version\n"
           u"\n"
           u"Runs the sheets with the given labels (case-insensitive, in the order given), or with\n"
           u"-backup every sheet after the first that carries the Backup mark. Switches start with\n"
           u"'-', '--' or '/'. Without a display, or with -console, the runs happen in this\n"
           u"terminal: the log goes to standard output, prompts are answered without asking.\n"
           u"\n"
           u"Exit status: 0 every run finished without error, 1 a run failed or was cancelled,\n"
           u"2 no argument matched a sheet or a switch is unknown.\n"
           u"Settings and sheets: $XDG_CONFIG_HOME/k.velt/Ferrow.conf\n"_s;
}

int ReportUnknownSwitches(const QStringList &switches)
{
    // Each switch is shown as given, prefix included, in the local 8-bit encoding so the terminal
    // can show it.
    for (const QString &item : switches)
        std::fprintf(stderr, "ferrow: unknown switch '%s'\n", item.toLocal8Bit().constData());
    // The hint comes once, after all the names.
    std::fputs("Try 'ferrow --help' for more information.\n", stderr);
    return EXIT_USAGE;
}
