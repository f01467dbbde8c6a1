// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/BatchRun.h"

#include "ferrow/app/CancelSignals.h"
#include "ferrow/app/ConsolePrompt.h"
#include "ferrow/app/ConsoleRunWindow.h"
#include "ferrow/app/ConsoleStreams.h"
#include "ferrow/engine/FwInfoCtrl.h"
#include "ferrow/engine/RunDriver.h"

using namespace Qt::StringLiterals;

namespace {

int FindSheetByLabel(const CFwInfoCtrl &sheets, const QString &label)
{
    for (int i = 0; i < sheets.GetCount(); ++i) {
        if (QString::compare(sheets.GetSheet(i).m_strLabel, label, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// True when the run finished without an error, needed no answer on the user's behalf and was
// not cancelled.
bool RunSheet(CFwInfo &sheet, CConsoleStreams &streams, const CConsolePrompt &prompt, bool keepLog)
{
    CConsoleRunWindow window(streams, keepLog);
    window.m_pInfo = &sheet;
    window.m_nRunMode = Batch;
    // Registered before the check, so a signal either stops this run or keeps it from starting.
    CancelSignals::SetCancelTarget(&window.m_nCancel);
    if (CancelSignals::Received()) {
        CancelSignals::SetCancelTarget(nullptr);
        return false;
    }
    const int answersBefore = prompt.AnswerCount();
    RunDriver(window);
    CancelSignals::SetCancelTarget(nullptr);

    // A run refused in its preparation (a missing environment variable, a root that cannot be
    // listed) closes without a header or a summary; in a script that is a failure, not success.
    if (!window.HeaderWritten() && window.m_nCancel.load() == 0) {
        streams.PrintNote(u"ferrow: \""_s + sheet.m_strLabel + u"\" did not run"_s);
        return false;
    }
    // A read-only target answered No is only a line in the log, not an error of the run; but
    // the file was left as it was, and a script must not take the run for complete.
    return window.m_nCancel.load() == 0 && !window.m_bRunError.load()
        && prompt.AnswerCount() == answersBefore;
}

} // namespace

QList<int> SelectSheets(const CFwInfoCtrl &sheets, const QStringList &labels, bool backup)
{
    QList<int> order;
    if (backup) {
        // The first tab is never part of the backup set.
        for (int i = 1; i < sheets.GetCount(); ++i) {
            if (sheets.GetSheet(i).m_nOptions & OPT_BACKUP)
                order.append(i);
        }
        return order;
    }
    for (const QString &label : labels) {
        const int index = FindSheetByLabel(sheets, label);
        if (index >= 0)
            order.append(index);
    }
    return order;
}

QStringList SelectionNotes(const CFwInfoCtrl &sheets, const QStringList &labels, bool backup)
{
    QStringList notes;
    if (backup) {
        if (SelectSheets(sheets, labels, true).isEmpty())
            notes.append(u"ferrow: no sheet after the first carries the Backup mark"_s);
        return notes;
    }
    for (const QString &label : labels) {
        if (FindSheetByLabel(sheets, label) < 0)
            notes.append(u"ferrow: no sheet is labelled \""_s + label + u'"');
    }
    return notes;
}

BatchExit RunSheetsInConsole(CFwInfoCtrl &sheets, const QList<int> &order, CConsoleStreams &streams,
                             bool keepLog)
{
    if (order.isEmpty())
        return BATCH_NO_MATCH;
    CConsolePrompt prompt(streams);
    InstallPromptHandler(&prompt);
    CancelSignals::Install();
    BatchExit status = BATCH_OK;
    for (int index : order) {
        if (!RunSheet(sheets.GetSheet(index), streams, prompt, keepLog))
            status = BATCH_FAILED;
        // Only the user's signal ends the queue: a run that gave up on an error of its own
        // (a source folder it could not list) leaves the next sheets to run.
        if (CancelSignals::Received())
            break;
    }
    InstallPromptHandler(nullptr);
    return status;
}
