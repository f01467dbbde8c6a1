// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>

class CConsoleStreams;
class CFwInfoCtrl;

// Exit status of an unattended start.
enum BatchExit : int {
    BATCH_OK = 0,       // every run finished without error
    BATCH_FAILED = 1,   // a run reported an error, did not start, or was cancelled
    BATCH_NO_MATCH = 2, // nothing to run
};

// The indices of the sheets to run, in order. With backup: every sheet after the first tab that
// carries the Backup mark, in tab order (labels are then ignored). Otherwise each label in turn
// picks the first sheet whose label matches without regard to case; a label given twice runs
// its sheet twice, an unknown label is skipped.
QList<int> SelectSheets(const CFwInfoCtrl &sheets, const QStringList &labels, bool backup);
// What SelectSheets passed over, one note per line for standard error: each label that matches
// no sheet, or a backup set without a sheet. Empty when everything asked for will run.
QStringList SelectionNotes(const CFwInfoCtrl &sheets, const QStringList &labels, bool backup);

// Runs the sheets of order one after another as Batch runs in the terminal, on the calling
// thread: prompts are answered without asking, Ctrl+C and SIGTERM cancel. keepLog keeps each
// run's text for the log file. A cancel signal stops the run going on and every run after it.
// A run fails when it reports an error, needed a prompt answered on the user's behalf, did not
// start or was cancelled.
BatchExit RunSheetsInConsole(CFwInfoCtrl &sheets, const QList<int> &order, CConsoleStreams &streams,
                             bool keepLog);
