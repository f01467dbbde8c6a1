// SPDX-License-Identifier: GPL-3.0-or-later
// The folder tree opening a folder with many subfolders: the time from the expand until the
// children are items and laid out, and the longest gap between ticks of a 5 ms timer on the
// user-interface thread meanwhile (how long the user would see it stall).
//
// Usage: QT_QPA_PLATFORM=offscreen bench_tree FOLDER
// Prints "children=N seconds=S max_gap_ms=G ticks=T".
#include "scanlet/shell/SlTreeModel.h"
#include "scanlet/shell/SlTreeView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

namespace {
class QuietHost : public ITreeHost
{
public:
    void SetCurrentFolder(const QString &) override {}
    void ShowStatus(const QString &) override {}
    void ShowError(const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void ClearPathCombo() override {}
    void FocusListView() override {}
    void FocusPathCombo() override {}
    void ListFolder(const QString &, bool) override {}
    void ListDrives(DriveRoot) override {}
    void ClearList() override {}
    void SetListSelectName(const QString &) override {}
    void FolderChanged(const QString &) override {}
    void UpdateListStatus() override {}
};

void WaitUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_tree FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QuietHost host;
    CSlTreeView view(host);
    view.resize(400, 800);
    view.show();
    view.InitialUpdate(folder);
    WaitUntil([&] { return !view.IsBusy() && !view.IsLocating(); });
    CSlTreeNode *node = view.TreeModel()->NodeOf(view.currentIndex());
    if (!node || node->strPath != folder)
        return 1;

    QElapsedTimer clock;
    qint64 last = 0, maxGap = 0, ticks = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        maxGap = std::max(maxGap, now - last);
        last = now;
        ++ticks;
    });
    clock.start();
    probe.start();
    view.expand(view.currentIndex());
    WaitUntil([&] { return !view.IsBusy(); });
    // The view lays the new rows out on its next turn; that belongs to the cost.
    view.scrollTo(view.TreeModel()->IndexOf(node->aChildren.back().get()));
    view.viewport()->repaint();
    const qint64 end = clock.nsecsElapsed();
    QCoreApplication::processEvents();
    maxGap = std::max(maxGap, clock.nsecsElapsed() - last);
    std::printf("children=%zu seconds=%.3f max_gap_ms=%.1f ticks=%lld\n", node->aChildren.size(),
                double(end) / 1e9, double(maxGap) / 1e6, static_cast<long long>(ticks));
    return 0;
}
