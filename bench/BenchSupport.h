// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser's bench drivers share: a host that ignores the frame's calls, the UI-gap
// probe, the thread CPU clock and waiting for a listing. Header only; each driver is one file.
#pragma once

#include "scanlet/list/ListHost.h"
#include "scanlet/list/SlListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <time.h>

namespace bench {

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

inline qint64 ThreadCpuNs()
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
            if (m_onTick)
                m_onTick(now);
        });
        m_clock.start();
        m_timer.start();
    }
    bool HasTicked() const { return m_last >= 0; }
    // Nanoseconds since the probe started, on its clock.
    qint64 Elapsed() const { return m_clock.nsecsElapsed(); }
    // Called on every tick with Elapsed(): for drivers that watch a state as the gaps are measured.
    void OnTick(std::function<void(qint64)> onTick) { m_onTick = std::move(onTick); }
    void Reset()
    {
        m_longest = 0;
        m_longestCpu = 0;
    }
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
    std::function<void(qint64)> m_onTick;
};

inline void WaitFor(QCoreApplication &app, const std::function<bool()> &done)
{
    while (!done())
        app.processEvents(QEventLoop::WaitForMoreEvents);
}

// False, with a message, when folder is not a folder: a listing of it would end in an error
// box that nobody closes.
inline bool RequireFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    std::fprintf(stderr, "no such folder: %s\n", qPrintable(folder));
    return false;
}

// Errors go to standard error instead of a message box, so a failing listing ends the run.
inline void ReportErrorsOnConsole(CSlListView &view)
{
    CSlListView::Hooks hooks = view.CurrentHooks();
    hooks.showError = [](QWidget *, const QString &text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); };
    view.SetHooks(hooks);
}

// Runs start and the event loop until the view's listing is done, it is no longer busy and a
// large listing's sort off the UI thread has been applied; false when the listing failed.
inline bool Listed(QCoreApplication &app, CSlListView &view, const std::function<void()> &start)
{
    bool done = false;
    bool ok = false;
    const QMetaObject::Connection connection = QObject::connect(&view, &CSlListView::ListingDone, [&](bool listed) {
        done = true;
        ok = listed;
    });
    start();
    WaitFor(app, [&] { return done && !view.IsBusy() && !view.IsSorting(); });
    QObject::disconnect(connection);
    return ok;
}

// Shows the folder and runs the event loop until it is listed and painted once.
inline bool ShowAndWait(QApplication &app, CSlListView &view, const QString &folder)
{
    if (!Listed(app, view, [&] { view.ShowFolder(folder); }))
        return false;
    view.ItemView()->viewport()->repaint();
    app.processEvents();
    return true;
}

} // namespace bench
