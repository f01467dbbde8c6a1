// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class CConsoleStreams;
class CFwCommandLineInfo;

// The copy tool in a terminal, from start to end: reads the command line, runs the named sheets
// or the backup set unattended, and stores their run records.
class CFerrowConsoleApp
{
public:
    // arguments: everything after the program name. Returns the exit status.
    int Run(const QStringList &arguments);

private:
    int RunUnattended(const CFwCommandLineInfo &commandLine, CConsoleStreams &streams);
};
