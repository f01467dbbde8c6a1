// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the browser's archive listing and extraction, offscreen, for scanlet_archive.sh:
//   bench_scanlet_archive list ARCHIVE            list the archive in the view, shown sorted, then exit;
//                                                 prints the listing's own time
//   bench_scanlet_archive extract ARCHIVE FOLDER  extract it into FOLDER (the worker's code, no window)
//   bench_scanlet_archive entry ARCHIVE FOLDER NAME  extract the one entry NAME into FOLDER, as
//                                                 opening it from the list does (no window)
//   bench_scanlet_archive probe ARCHIVE           longest UI-thread gap while the view lists the
//                                                 archive and then extracts it with Extract Here
#include "scanlet/archive/ArchiveExtract.h"
#include "scanlet/archive/Archiver.h"
#include "scanlet/list/ListHost.h"
#include "scanlet/list/ListSettings.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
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

// Ticks every 5 ms on the UI thread; the longest interval is the longest stall a user sees.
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
};

bool ShowAndWait(QApplication &app, CSlListView &view, const QString &folder)
{
    bool ok = false;
    bool done = false;
    auto connection = QObject::connect(&view, &CSlListView::ListingDone, [&](bool listed) {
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
    view.resize(1000, 700);
    view.show();
    app.processEvents();

    if (mode == QLatin1String("list")) {
        // The listing alone, without the program's start, for comparing with the work of a
        // command-line lister.
        QElapsedTimer clock;
        clock.start();
        const bool listed = ShowAndWait(app, view, archive);
        std::printf("listed %d entries in %lld ms\n", view.Model()->rowCount(), clock.elapsed());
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
