// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the browser's thumbnail view on a folder of photos, offscreen, for scanlet_thumbs.sh:
//   bench_scanlet_thumbs make OUTDIR COUNT BASE.jpg...   COUNT photos made from the bases (shifted)
//   bench_scanlet_thumbs open FOLDER CACHEROOT           open FOLDER in thumbnail mode; print the
//       time to the first screen filled, to every picture, and the longest UI-thread gap
#include "bench/BenchSupport.h"
#include "scanlet/list/ListSettings.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListThumbs.h"
#include "scanlet/list/SlListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <thread>

using namespace bench;

namespace {

// Writes count photos into out, cycling through the base images by index so each base is reused in
// turn. Returns 1 when no base is given or the first one does not load.
int Make(const QStringList &args)
{
    const QString out = args[2];
    const int count = args[3].toInt();
    std::vector<QImage> bases;
    for (qsizetype i = 4; i < args.size(); ++i)
        bases.emplace_back(args[i]);
    if (bases.empty() || bases.front().isNull())
        return 1;
    std::atomic_int next{0};
    auto work = [&] {
        // The atomic post-increment hands each of the two threads an index no other thread gets.
        // Each thread stops once its index reaches count, so every index from 0 to count-1 is
        // drawn exactly once.
        for (int i; (i = next++) < count;) {
            const QImage &base = bases[size_t(i) % bases.size()];
            QImage photo(base.size(), QImage::Format_RGB32);
            QPainter painter(&photo);
            // A different picture each time: the base rolled by an offset of its own.
            const int dx = (i * 397) % base.width();
            const int dy = (i * 211) % base.height();
            painter.drawImage(-dx, -dy, base);
            painter.drawImage(base.width() - dx, -dy, base);
            painter.drawImage(-dx, base.height() - dy, base);
            painter.drawImage(base.width() - dx, base.height() - dy, base);
            painter.end();
            // The index is zero-padded to four digits, giving names such as photo0007.jpg. Images
            // are saved as JPEG at quality 90.
            photo.save(QString::asprintf("%s/photo%04d.jpg", qPrintable(out), i), "jpg", 90);
        }
    };
    // The calling thread runs the same loop as the extra thread, so the photos are made by two
    // threads sharing one counter.
    std::thread other(work);
    work();
    other.join();
    return 0;
}

// Rows whose item the viewport shows now.
std::vector<int> VisibleRows(const CSlListView &view)
{
    // A row counts as visible when its item rectangle overlaps the viewport at all, so items that
    // are only partly shown are included.
    QAbstractItemView *items = view.ItemView();
    const QRect area = items->viewport()->rect();
    std::vector<int> rows;
    for (int row = 0; row < view.Model()->rowCount(); ++row)
        if (items->visualRect(view.Model()->index(row, 0)).intersects(area))
            rows.push_back(row);
    return rows;
}

bool HasImage(const CSlListView &view, int row)
{
    // A negative entry index means the row has no entry. An image index of 0 or more means the
    // row's picture has been set.
    const qint64 entry = view.Model()->EntryIndex(row);
    return entry >= 0 && view.Model()->g_shellInfo[size_t(entry)].imageIndex >= 0;
}

int Open(QApplication &app, const QString &folder, const QString &cacheRoot)
{
    CListSettings settings;
    settings.m_nViewStyle = 0;
    QuietHost host;
    CSlListView view(settings, host);
    view.Thumbs()->SetCacheRoot(cacheRoot);
    view.resize(1000, 700);
    view.show();
    view.SetViewMode(2);
    app.processEvents();

    // All three times are nanoseconds counted by the probe, and -1 means the point has not been
    // reached yet. listed is set from the ListingDone signal.
    qint64 firstScreen = -1, all = -1, listed = -1;
    std::vector<int> visible;
    GapProbe probe;
    // Ticks are ignored until the listing is done. The visible rows are captured once, at the
    // first tick after listing. If that set is empty, all_of returns true and firstScreen is
    // recorded on that same tick.
    probe.OnTick([&](qint64 now) {
        if (listed < 0)
            return;
        if (visible.empty())
            visible = VisibleRows(view);
        if (firstScreen < 0 && std::all_of(visible.begin(), visible.end(), [&](int row) { return HasImage(view, row); }))
            firstScreen = now;
        if (all < 0 && !view.Thumbs()->Loader()->IsRunning())
            all = now;
    });
    QObject::connect(&view, &CSlListView::ListingDone, [&](bool) { listed = probe.Elapsed(); });
    view.ShowFolder(folder);
    // Blocks on the event loop until both times are set. The probe's ticks are what record them.
    while (all < 0 || firstScreen < 0)
        app.processEvents(QEventLoop::WaitForMoreEvents);
    int filled = 0;
    // Counts the rows that hold a picture once the loader has stopped.
    for (int row = 0; row < view.Model()->rowCount(); ++row)
        filled += HasImage(view, row);
    std::printf("listed %.3f s, first screen (%d items) %.3f s, all %d pictures %.3f s, %s\n",
                double(listed) / 1e9, int(visible.size()), double(firstScreen) / 1e9, filled,
                double(all) / 1e9, qPrintable(probe.Text()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Runs offscreen unless the caller has already chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // make needs at least one base image (five arguments). open needs exactly four arguments.
    // Anything else prints the usage and exits with 2.
    if (args.size() >= 5 && args[1] == QLatin1String("make"))
        return Make(args);
    if (args.size() == 4 && args[1] == QLatin1String("open"))
        return Open(app, args[2], args[3]);
    std::fprintf(stderr, "usage: %s make OUTDIR COUNT BASE... | open FOLDER CACHEROOT\n", argv[0]);
    return 2;
}
