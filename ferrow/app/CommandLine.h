// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The copy tool's command line: sheet labels to run and a few switches.
//
// A switch begins with '-', '--' or '/' and is compared without regard to case; -h and -V are
// short for --help and --version. Any other word after one of them is an unknown switch, kept
// for the usage error, whichever prefix it has; so a label cannot begin with '-' or '/'.
class CFwCommandLineInfo
{
public:
    // Every item after the program name, in order.
    void ParseCommandLine(const QStringList &arguments);
    // One item: a switch word without its leading '-', '--' or '/' (isFlag), or a label.
    // An unknown switch word sets nothing.
    void ParseParam(const QString &param, bool isFlag, bool isLast);

    // Neither labels nor the backup switch: nothing to run unattended.
    bool WantsRuns() const { return m_bBackup || !m_aLabels.isEmpty(); }

    QStringList m_aLabels;         // positional arguments in the order given
    QStringList m_aUnknownFlags;   // as given, prefix included
    bool m_bBackup = false;
    bool m_bConsole = false;
    bool m_bHelp = false;
    bool m_bMinimized = false; // start on the notification icon; only the window program uses it
    bool m_bVersion = false;

private:
    // The member a known switch word sets; null for any other word.
    bool *FlagFor(const QString &word);
};
