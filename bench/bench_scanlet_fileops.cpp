// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one browser file operation through the panes' job (CSlFileOpJob) as a drop or Delete
// would, offscreen, and prints: seconds from the start of the operation until its end has
// reached the pane (total), seconds of the counting pass, the UI thread's longest gap (a 5 ms
// timer) while the operation runs with its progress dialog, whether the dialog showed, and the
// program's start before the operation (start_ms, exec to the window shown, with BENCH_EXEC_NS).
// A Delete carries the kinds the user agreed to, as the list's Delete does.
//
// Usage: bench_scanlet_fileops copy|move ITEM... TARGET
//        bench_scanlet_fileops delete ITEM...
#include "bench/ExecClock.h"
#include "common/platform/FileSystem.h"
#include "scanlet/fileops/FileOpDlg.h"
#include "scanlet/fileops/SlFileOpJob.h"
#include "scanlet/fileops/SlFileOpProgress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_scanlet_fileops copy|move|delete ITEM... [TARGET]\n");
        return 2;
    }
    const QString verb = args.takeFirst();
    const int operation = verb == QLatin1String("copy") ? FO_COPY : verb == QLatin1String("move") ? FO_MOVE : FO_DELETE;
    QString target;
    if (operation != FO_DELETE)
        target = args.takeLast();
    // What the list had listed when the user agreed to the Delete.
    QHash<QString, quint32> confirmedKinds;
    if (operation == FO_DELETE)
        for (const QString &item : std::as_const(args))
            confirmedKinds.insert(item, Platform::GetFileAttributes(item));
    // The browser's window is up before any drop: fonts and style are loaded by then.
    QLabel window(QStringLiteral("scanlet"));
    window.show();
    QCoreApplication::processEvents();
    const qint64 startMs = bench::MsSinceExec();
    CSlFileOpJob job(&window);
    bool anyDone = false;
    QObject::connect(&job, &CSlFileOpJob::finished, [&](int, bool done, bool) {
        anyDone = done;
        QCoreApplication::exit(0);
    });

    QElapsedTimer clock;
    clock.start();
    qint64 countingEnd = -1;
    qint64 lastTick = 0;
    qint64 maxGap = 0;
    bool shown = false;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        maxGap = std::max(maxGap, now - lastTick);
        lastTick = now;
        const CFileOpDlg *dlg = GetFileOpRequest().pDialog;
        shown = shown || (dlg && dlg->isVisible());
        if (countingEnd < 0 && dlg && dlg->Progress().nStartTick.load() >= 0)
            countingEnd = now;
    });
    probe.start();
    if (!job.Start(operation, args, target, 0, confirmedKinds))
        return 1;
    app.exec();
    const double total = double(clock.elapsed()) / 1000.0;
    std::printf("total=%.3f counting=%.3f maxgap_ms=%lld dialog=%d done=%d start_ms=%lld\n", total,
                countingEnd < 0 ? 0.0 : double(countingEnd) / 1000.0, static_cast<long long>(maxGap),
                shown ? 1 : 0, anyDone ? 1 : 0, static_cast<long long>(startMs));
    return anyDone ? 0 : 1;
}
