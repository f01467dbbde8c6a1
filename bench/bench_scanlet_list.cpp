// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the browser's file list on a folder, offscreen, and reports what scanlet_list.sh asks:
//   bench_scanlet_list time FOLDER            list and show it sorted by name, then exit
//   bench_scanlet_list probe FOLDER           longest UI-thread gap while listing; heap bytes per entry
//   bench_scanlet_list watch FOLDER SECONDS   poll for changes each second as the frame does; longest gap
#include "bench/BenchSupport.h"
#include "scanlet/list/ListSettings.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"

#include <cstdio>
#include <malloc.h>

namespace {

size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

using namespace bench;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: %s time|probe|watch FOLDER [SECONDS]\n", argv[0]);
        return 2;
    }
    const QString mode = args[1];
    const QString folder = args[2];
    if (!RequireFolder(folder))
        return 1;
    CListSettings settings;
    QuietHost host;
    CSlListView view(settings, host);
    ReportErrorsOnConsole(view);
    view.resize(1000, 700);
    if (mode == QLatin1String("time")) {
        // As a start on a folder: the folder is asked for before the first paint, which sets up
        // the fonts meanwhile.
        const bool listed = Listed(app, view, [&] {
            view.ShowFolder(folder);
            view.show();
        });
        view.ItemView()->viewport()->repaint();
        app.processEvents();
        return listed ? 0 : 1;
    }
    view.show();
    app.processEvents();

    if (mode == QLatin1String("probe")) {
        const size_t before = HeapInUse();
        GapProbe probe;
        while (!probe.HasTicked()) // the request itself is measured too
            app.processEvents(QEventLoop::WaitForMoreEvents);
        QElapsedTimer clock;
        clock.start();
        if (!ShowAndWait(app, view, folder))
            return 1;
        const qint64 ms = clock.elapsed();
        const QString listing = probe.Text();
        // The user jumps to the end (Ctrl+End): rows drawn there get their display data too.
        const qint64 cpu = ThreadCpuNs();
        view.ItemView()->scrollToBottom();
        view.ItemView()->viewport()->repaint();
        app.processEvents();
        const double endMs = double(ThreadCpuNs() - cpu) / 1e6;
        const size_t after = HeapInUse();
        const int rows = view.Model()->rowCount();
        std::printf("entries %d listed+shown %lld ms; %s; jump to the end %.1f ms; heap %.1f bytes/entry "
                    "(sizeof CFindData %zu)\n",
                    rows, ms, qPrintable(listing), endMs, rows ? double(after - before) / rows : 0.0,
                    sizeof(CFindData));
        return 0;
    }

    if (mode == QLatin1String("watch") && args.size() > 3) {
        if (!ShowAndWait(app, view, folder))
            return 1;
        GapProbe probe;
        int relists = 0;
        QObject::connect(&view, &CSlListView::ListingDone, [&](bool) { ++relists; });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] { view.PollChanges(); });
        poll.start(1000);
        QTimer::singleShot(args[3].toInt() * 1000, &app, &QApplication::quit);
        app.exec();
        std::printf("relists %d rows now %d %s\n", relists, view.Model()->rowCount(), qPrintable(probe.Text()));
        return 0;
    }
    return 2;
}
