// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the browser's archive listing and extraction, offscreen, for scanlet_archive.sh:
//   bench_scanlet_archive list ARCHIVE            list the archive in the view, shown sorted, then exit;
//                                                 prints start_ms (exec to the window shown, with
//                                                 BENCH_EXEC_NS) and work_ms (the folder asked for
//                                                 to the listing painted: what a user of a running
//                                                 browser waits for)
//   bench_scanlet_archive extract ARCHIVE FOLDER  extract it into FOLDER (the worker's code, no window)
//   bench_scanlet_archive entry ARCHIVE FOLDER NAME  extract the one entry NAME into FOLDER, as
//                                                 opening it from the list does (no window)
//   bench_scanlet_archive probe ARCHIVE           longest UI-thread gap while the view lists the
//                                                 archive and then extracts it with Extract Here
#include "bench/BenchSupport.h"
#include "bench/ExecClock.h"
#include "scanlet/archive/ArchiveExtract.h"
#include "scanlet/archive/Archiver.h"
#include "scanlet/list/ListSettings.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"

#include <cstdio>

using namespace bench;

int main(int argc, char **argv)
{
    CArchiver::PinLocalTimeZone();
    const QStringList raw = [&] {
        QStringList list;
        for (int i = 0; i < argc; ++i)
            list.append(QString::fromLocal8Bit(argv[i]));
        return list;
    }();
    if (raw.size() >= 4 && raw[1] == QLatin1String("extract")) {
        ExtractRequest request;
        request.strArchive = raw[2];
        request.strFolder = raw[3];
        const ExtractResult result = ExtractArchive(request);
        if (!result.IsClean())
            std::fprintf(stderr, "not clean: %d refused, error %s\n", int(result.aRefused.size()),
                         qPrintable(result.strError));
        return result.IsClean() ? 0 : 1;
    }
    if (raw.size() >= 5 && raw[1] == QLatin1String("entry")) {
        ExtractRequest request;
        request.strArchive = raw[2];
        request.strFolder = raw[3];
        request.strOnlyEntry = raw[4];
        request.bJunkFolders = true;
        const ExtractResult result = ExtractArchive(request);
        if (result.strExtracted.isEmpty())
            std::fprintf(stderr, "not extracted: %s\n", qPrintable(result.strError));
        return result.strExtracted.isEmpty() ? 1 : 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (raw.size() < 3) {
        std::fprintf(stderr, "usage: %s list|extract|probe ARCHIVE [FOLDER]\n", argv[0]);
        return 2;
    }
    const QString mode = raw[1];
    const QString archive = raw[2];
    CListSettings settings;
    QuietHost host;
    CSlListView view(settings, host);
    ReportErrorsOnConsole(view);
    view.resize(1000, 700);
    view.show();
    app.processEvents();

    if (mode == QLatin1String("list")) {
        // The listing alone, without the program's start, for comparing with the work of a
        // command-line lister.
        const qint64 started = MsSinceExec();
        QElapsedTimer clock;
        clock.start();
        const bool listed = ShowAndWait(app, view, archive);
        std::printf("listed %d entries: start_ms=%lld work_ms=%lld\n", view.Model()->rowCount(),
                    static_cast<long long>(started), static_cast<long long>(clock.elapsed()));
        return listed && view.Model()->rowCount() > 0 ? 0 : 1;
    }

    if (mode == QLatin1String("probe")) {
        GapProbe probe;
        QElapsedTimer clock;
        clock.start();
        if (!ShowAndWait(app, view, archive))
            return 1;
        std::printf("listing: %d entries in %lld ms, %s\n", view.Model()->rowCount(), clock.elapsed(),
                    qPrintable(probe.Text()));
        probe.Reset();
        clock.restart();
        bool done = false;
        QObject::connect(&view, &CSlListView::ExtractDone, [&](bool) { done = true; });
        view.ExtractHere(); // the whole shown archive
        while (!done)
            app.processEvents(QEventLoop::WaitForMoreEvents);
        std::printf("extract here: %lld ms, %s\n", clock.elapsed(), qPrintable(probe.Text()));
        return 0;
    }
    return 2;
}
