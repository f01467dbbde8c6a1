// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the browser's file list on a folder, offscreen, and reports what scanlet_list.sh asks:
//   bench_scanlet_list time FOLDER            list and show it sorted by name, then exit
//   bench_scanlet_list probe FOLDER           longest UI-thread gap while listing; heap bytes per entry
//   bench_scanlet_list watch FOLDER SECONDS   poll for changes each second as the frame does; longest gap
#include "scanlet/list/ListHost.h"
#include "scanlet/list/ListSettings.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <malloc.h>
#include <time.h>

namespace {

class QuietHost : public IListHost
{
public:
    void NavigateTo(const QString &) override {}
    void SetTitle(const std::optional<QString> &, bool) override {}
    void ShowStatus(const QString &) override {}
    void ShowFreeSpace(const QString &) override {}
    void FocusPathCombo(bool) override {}
    void FocusTree() override {}
    void UpdateCommands() override {}
};

qint64 ThreadCpuNs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Ticks every 5 ms on the UI thread. The longest interval between ticks is the longest stall
// as the user sees it; the UI thread's own CPU time in an interval tells work from waiting for
// a core (the machine is shared, so a wall gap may be another process's doing).
class GapProbe
{
public:
    GapProbe()
    {
        m_timer.setInterval(5);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const qint64 cpu = ThreadCpuNs();
            if (m_last >= 0) {
                m_longest = std::max(m_longest, now - m_last);
                m_longestCpu = std::max(m_longestCpu, cpu - m_lastCpu);
            }
            m_last = now;
            m_lastCpu = cpu;
        });
        m_clock.start();
        m_timer.start();
    }
    bool HasTicked() const { return m_last >= 0; }
    QString Text() const
    {
        return QString::asprintf("longest UI gap %.1f ms (UI thread busy at most %.1f ms of one gap)",
                                 double(m_longest) / 1e6, double(m_longestCpu) / 1e6);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    qint64 m_lastCpu = 0;
    qint64 m_longest = 0;
    qint64 m_longestCpu = 0;
};

size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Shows the folder and runs the event loop until it is listed and painted once.
bool ShowAndWait(QApplication &app, CSlListView &view, const QString &folder)
{
    bool ok = false;
    bool done = false;
    const QMetaObject::Connection connection = QObject::connect(&view, &CSlListView::ListingDone, [&](bool listed) {
        ok = listed;
        done = true;
    });
    view.ShowFolder(folder);
    while (!done)
        app.processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(connection);
    view.ItemView()->viewport()->repaint();
    app.processEvents();
    return ok;
}

} // namespace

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
    CListSettings settings;
    QuietHost host;
    CSlListView view(settings, host);
    view.resize(1000, 700);
    view.show();
    app.processEvents();

    if (mode == QLatin1String("time"))
        return ShowAndWait(app, view, folder) ? 0 : 1;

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
