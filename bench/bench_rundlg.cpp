// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one Update through the run window, as the window program does, and measures how long it
// takes and how long the user-interface thread was kept from its events: a 10 ms timer on that
// thread records the longest gap between its ticks.
//
// Usage: bench_rundlg SOURCE TARGET [--no-calc-total]
// Prints "wall_s=... max_gap_ms=... ticks=... log_lines=... first_gap_ms=... max_gap_cpu_ms=..."
// on one line; the longest gap leaves out the first one, which is the window's start-up
// (first_gap_ms); max_gap_cpu_ms is the thread's own CPU time during the longest gap.
#include "ferrow/gui/LogDlg.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

constexpr int TICK_MS = 10;

// The UI thread's pulse: the longest time between two ticks of a short timer.
class CTickWatch
{
public:
    void Start(QObject *owner)
    {
        m_timer = new QTimer(owner);
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setInterval(TICK_MS);
        QObject::connect(m_timer, &QTimer::timeout, owner, [this] { Tick(); });
        m_clock.start();
        m_timer->start();
    }
    void Tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 cpu = ThreadCpuNs();
        // The first gap holds the window's first layout and paint, not the run.
        if (m_nTicks == 0) {
            m_nFirstGapNs = now - m_nLastNs;
        } else if (now - m_nLastNs > m_nMaxGapNs) {
            m_nMaxGapNs = now - m_nLastNs;
            m_nMaxGapCpuNs = cpu - m_nLastCpuNs;
        }
        m_nLastNs = now;
        m_nLastCpuNs = cpu;
        ++m_nTicks;
    }
    qint64 m_nFirstGapNs = 0;
    qint64 m_nMaxGapNs = 0;
    // What the thread itself ran during the longest gap: near the gap, it was busy; near
    // zero, it was waiting or not scheduled (a loaded machine).
    qint64 m_nMaxGapCpuNs = 0;
    qint64 m_nTicks = 0;

    static qint64 ThreadCpuNs()
    {
        timespec ts{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }

private:
    QTimer *m_timer = nullptr;
    QElapsedTimer m_clock;
    qint64 m_nLastNs = 0;
    qint64 m_nLastCpuNs = 0;
};

int CountLogLines(const CLogDlg &dialog)
{
    const auto *log = dialog.findChild<QPlainTextEdit *>(u"logEdit"_s);
    if (!log || log->document()->isEmpty())
        return 0;
    return log->document()->blockCount();
}

} // namespace

int main(int argc, char **argv)
{
    bool noCalcTotal = false;
    bool unknown = argc < 3;
    for (int i = 3; i < argc; ++i) {
        if (qstrcmp(argv[i], "--no-calc-total") == 0)
            noCalcTotal = true;
        else
            unknown = true;
    }
    if (unknown) {
        std::fprintf(stderr, "usage: bench_rundlg SOURCE TARGET [--no-calc-total]\n");
        return 2;
    }
    // A settings store of its own: the run must neither read nor write the user's.
    QTemporaryDir config;
    if (!config.isValid() || !qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()))) {
        std::fprintf(stderr, "cannot make a temporary settings folder\n");
        return 1;
    }
    QApplication app(argc, argv);
    FwSettings() = CFwSettings();
    FwSettings().m_nNoCalcTotal = noCalcTotal ? 1 : 0;

    CFwInfo sheet;
    sheet.m_strLabel = u"bench"_s;
    sheet.m_strSrcPath = QString::fromLocal8Bit(argv[1]);
    sheet.m_strDstPath = QString::fromLocal8Bit(argv[2]);
    sheet.m_nOpMode = OP_UPDATE;
    sheet.m_nOptions = OPT_SUBDIRS | OPT_HIDDEN;

    CLogDlg dialog(nullptr, sheet, Execute, true);
    CTickWatch watch;
    QElapsedTimer wall;
    qint64 wallNs = -1;
    qint64 uiCpuNs = 0;
    const qint64 uiCpuStartNs = CTickWatch::ThreadCpuNs();
    auto stop = [&] {
        if (wallNs >= 0)
            return;
        wallNs = wall.nsecsElapsed();
        uiCpuNs = CTickWatch::ThreadCpuNs() - uiCpuStartNs;
        // Shown lines only count once the last batch is in the view.
        QTimer::singleShot(0, &app, [&] {
            dialog.close();
            QCoreApplication::quit();
        });
    };
    // A run that stays open says so through IsFinished; one that closes itself ends the dialog.
    QTimer poll;
    poll.setInterval(TICK_MS);
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (dialog.IsFinished() && !dialog.IsWorkerRunning())
            stop();
    });
    QObject::connect(&dialog, &QDialog::finished, &app, stop);

    watch.Start(&app);
    poll.start();
    wall.start();
    dialog.show();
    app.exec();

    std::printf("wall_s=%.4f max_gap_ms=%.1f ticks=%lld log_lines=%d first_gap_ms=%.1f"
                " max_gap_cpu_ms=%.1f ui_cpu_s=%.3f\n",
                double(wallNs) / 1e9, double(watch.m_nMaxGapNs) / 1e6,
                static_cast<long long>(watch.m_nTicks), CountLogLines(dialog),
                double(watch.m_nFirstGapNs) / 1e6, double(watch.m_nMaxGapCpuNs) / 1e6, double(uiCpuNs) / 1e9);
    return 0;
}
