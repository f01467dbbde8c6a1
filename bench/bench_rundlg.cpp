// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one Update through the run window, as the window program does, and measures how long it
// takes and how long the user-interface thread was kept from its events: a 10 ms timer on that
// thread records the longest gap between its ticks.
//
// Usage: bench_rundlg SOURCE TARGET [--no-calc-total] [--coalesce]
// Prints "wall_s=... max_gap_ms=... ticks=... log_lines=... first_gap_ms=... max_gap_cpu_ms=..."
// on one line; the longest gap leaves out the first one, which is the window's start-up
// (first_gap_ms); max_gap_cpu_ms is the thread's own CPU time during the longest gap.
// --coalesce tries a window whose per-file status calls do not wait for the user-interface
// thread: they keep the latest values, which a timer there shows (as the log lines already are).
#include "ferrow/app/LogDlg.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <memory>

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

private:
    QTimer *m_timer = nullptr;
    QElapsedTimer m_clock;
    qint64 m_nLastNs = 0;
    qint64 m_nLastCpuNs = 0;

    static qint64 ThreadCpuNs()
    {
        timespec ts{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
};

// The run window with item, folder and progress calls that return at once: the worker leaves
// the newest values behind and the user-interface thread shows them every 50 ms.
class CCoalescedLogDlg : public CLogDlg
{
public:
    CCoalescedLogDlg(CFwInfo &sheet)
        : CLogDlg(nullptr, sheet, Execute, true)
        , m_pItem(findChild<QLabel *>(u"itemLabel"_s))
        , m_pFolder(findChild<QLabel *>(u"folderLabel"_s))
        , m_pCounter(findChild<QLabel *>(u"counterLabel"_s))
        , m_pBar(findChild<QProgressBar *>(u"progressBar"_s))
    {
        auto *timer = new QTimer(this);
        timer->setInterval(50);
        connect(timer, &QTimer::timeout, this, [this] { Show(); });
        timer->start();
    }
    void SetItemText(const QString &text) override
    {
        if (m_bCalculating)
            return;
        QMutexLocker lock(&m_lock);
        m_strItem = text;
        m_bItem = true;
    }
    void SetFolderText(const QString &first, const QString &second) override
    {
        if (m_bCalculating)
            return;
        QMutexLocker lock(&m_lock);
        m_strFolder = second.isEmpty() ? first : first + Arrow() + second;
        m_bFolder = true;
        m_strItem.clear();
        m_bItem = true;
    }
    void SetProgress(quint64 totalBytes, quint64 doneBytes, quint32 fileCount, quint32 fileIndex) override
    {
        if (m_bCalculating)
            return;
        QMutexLocker lock(&m_lock);
        m_nTotal = totalBytes;
        m_nDone = qMin(doneBytes, totalBytes);
        m_nFileCount = fileCount;
        m_nFileIndex = fileIndex;
        m_bProgress = true;
    }

private:
    void Show()
    {
        QMutexLocker lock(&m_lock);
        if (m_bFolder && m_pFolder)
            m_pFolder->setText(m_strFolder);
        if (m_bItem && m_pItem)
            m_pItem->setText(m_strItem);
        if (m_bProgress && m_pBar && m_pCounter) {
            m_pBar->setValue(m_nTotal ? int(double(m_nDone) * 256 / double(m_nTotal)) : 256);
            m_pCounter->setText(m_nFileCount ? u"%1/%2"_s.arg(m_nFileIndex).arg(m_nFileCount)
                                             : QString::number(m_nFileIndex));
        }
        m_bFolder = m_bItem = m_bProgress = false;
    }

    QLabel *m_pItem;
    QLabel *m_pFolder;
    QLabel *m_pCounter;
    QProgressBar *m_pBar;
    QMutex m_lock;
    QString m_strItem;
    QString m_strFolder;
    quint64 m_nTotal = 0;
    quint64 m_nDone = 0;
    quint32 m_nFileCount = 0;
    quint32 m_nFileIndex = 0;
    bool m_bItem = false;
    bool m_bFolder = false;
    bool m_bProgress = false;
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
    bool coalesce = false;
    bool unknown = argc < 3;
    for (int i = 3; i < argc; ++i) {
        if (qstrcmp(argv[i], "--no-calc-total") == 0)
            noCalcTotal = true;
        else if (qstrcmp(argv[i], "--coalesce") == 0)
            coalesce = true;
        else
            unknown = true;
    }
    if (unknown) {
        std::fprintf(stderr, "usage: bench_rundlg SOURCE TARGET [--no-calc-total] [--coalesce]\n");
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

    std::unique_ptr<CLogDlg> window = coalesce ? std::make_unique<CCoalescedLogDlg>(sheet)
                                               : std::make_unique<CLogDlg>(nullptr, sheet, Execute, true);
    CLogDlg &dialog = *window;
    CTickWatch watch;
    QElapsedTimer wall;
    qint64 wallNs = -1;
    auto stop = [&] {
        if (wallNs >= 0)
            return;
        wallNs = wall.nsecsElapsed();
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
                " max_gap_cpu_ms=%.1f\n",
                double(wallNs) / 1e9, double(watch.m_nMaxGapNs) / 1e6,
                static_cast<long long>(watch.m_nTicks), CountLogLines(dialog),
                double(watch.m_nFirstGapNs) / 1e6, double(watch.m_nMaxGapCpuNs) / 1e6);
    return 0;
}
