// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// "ferrow " and the version the build was made from.
QString AppVersionText();
// The short usage printed by -help and by a start without arguments.
QString AppUsageText();

// Exit status of a command line with a switch the program does not know.
constexpr int EXIT_USAGE = 2;

// Names each unknown switch on standard error with a hint to --help; returns EXIT_USAGE.
int ReportUnknownSwitches(const QStringList &switches);
