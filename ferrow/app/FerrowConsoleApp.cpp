// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/FerrowConsoleApp.h"

#include "common/platform/ProfileStore.h"
#include "ferrow/app/AppInfo.h"
#include "ferrow/app/BatchRun.h"
#include "ferrow/app/CommandLine.h"
#include "ferrow/app/ConsoleStreams.h"
#include "ferrow/engine/FwInfoCtrl.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/FwStrings.h"

#include <cstdio>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

int CFerrowConsoleApp::Run(const QStringList &arguments)
{
    CConsoleStreams streams(stdout, stderr);
    CFwCommandLineInfo commandLine;
    commandLine.ParseCommandLine(arguments);
    if (!commandLine.m_aUnknownFlags.isEmpty())
        return ReportUnknownSwitches(commandLine.m_aUnknownFlags);

    if (commandLine.m_bHelp) {
        std::fputs(AppUsageText().toUtf8().constData(), stdout);
        return 0;
    }
    if (commandLine.m_bVersion) {
        streams.PrintLine(AppVersionText());
        return 0;
    }
    if (!commandLine.WantsRuns()) {
        if (commandLine.m_bConsole) {
            streams.PrintNote(u"ferrow: nothing to run: name a sheet or give -backup"_s);
            return BATCH_NO_MATCH;
        }
        std::fputs("ferrow: the main window needs a display; sheets run from the command line.\n\n",
                   stderr);
        std::fputs(AppUsageText().toUtf8().constData(), stderr);
        return BATCH_FAILED;
    }
    // Labels and -backup come here when there is no display or with -console.
    return RunUnattended(commandLine, streams);
}

int CFerrowConsoleApp::RunUnattended(const CFwCommandLineInfo &commandLine, CConsoleStreams &streams)
{
    std::unique_ptr<CSettingsProfileStore> store = CSettingsProfileStore::OpenUserStore();
    if (!store) {
        streams.PrintNote(u"ferrow: "_s + FormatFwString(IDS_STORE_NOT_FILE, {GetUserStorePath()}));
        return BATCH_FAILED;
    }
    FwSettings().Load(*store);
    CFwInfoCtrl sheets;
    if (!sheets.LoadSheets(*store))
        sheets.AddDefaultSheet();

    const QList<int> order = SelectSheets(sheets, commandLine.m_aLabels, commandLine.m_bBackup);
    for (const QString &note : SelectionNotes(sheets, commandLine.m_aLabels, commandLine.m_bBackup))
        streams.PrintNote(note);
    if (order.isEmpty())
        return BATCH_NO_MATCH;

    const BatchExit status = RunSheetsInConsole(sheets, order, streams, FwSettings().m_nSaveLog != 0);

    // Only the run records: an unattended start changes nothing else in the store. A crash may
    // lose them, so they do not wait for the disk (which on ext4 would wait for the data just
    // copied as well).
    sheets.SaveRunResults(*store);
    if (!store->SyncUnforced())
        streams.PrintNote(u"ferrow: cannot write the run results to "_s + store->FileName());
    return status;
}
