// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one browser file operation through StartFileOp as a drop or Delete would, offscreen,
// and prints: seconds in all, seconds of the counting pass, the UI thread's longest gap (a
// 5 ms timer) while the operation runs with its progress dialog, and whether the dialog showed.
//
// Usage: bench_scanlet_fileops copy|move ITEM... TARGET
//        bench_scanlet_fileops delete ITEM...
#include "common/PromptHandler.h"
#include "scanlet/fileops/FileOpDlg.h"
#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/fileops/SlFileOpProgress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <cstdio>

namespace {

// No question is expected; should one come, nothing is replaced or deleted.
class Owner : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() != UM_FILEOPDONE)
            return QObject::event(event);
        anyDone = static_cast<CFileOpDoneEvent *>(event)->AnyDone();
        shown = GetFileOpRequest().pDialog && GetFileOpRequest().pDialog->isVisible();
        DestroyFileOpDialog();
        QCoreApplication::exit(0);
        return true;
    }
    bool anyDone = false;
    bool shown = false;
};

} // namespace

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
    // The browser's window is up before any drop: fonts and style are loaded by then.
    QLabel window(QStringLiteral("scanlet"));
    window.show();
    QCoreApplication::processEvents();
    Owner owner;
    FileOpRequest &request = NewFileOpRequest(&owner, operation);
    request.aDropped = args;
    request.strTargetFolder = target;

    QElapsedTimer clock;
    clock.start();
    qint64 countingEnd = -1;
    qint64 lastTick = 0;
    qint64 maxGap = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        maxGap = std::max(maxGap, now - lastTick);
        lastTick = now;
        const CFileOpDlg *dlg = GetFileOpRequest().pDialog;
        if (countingEnd < 0 && dlg && dlg->Progress().nStartTick.load() >= 0)
            countingEnd = now;
    });
    probe.start();
    if (!StartFileOp(0))
        return 1;
    app.exec();
    const double total = double(clock.elapsed()) / 1000.0;
    std::printf("total=%.3f counting=%.3f maxgap_ms=%lld dialog=%d done=%d\n", total,
                countingEnd < 0 ? 0.0 : double(countingEnd) / 1000.0, static_cast<long long>(maxGap),
                owner.shown ? 1 : 0, owner.anyDone ? 1 : 0);
    return owner.anyDone ? 0 : 1;
}
