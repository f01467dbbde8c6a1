// SPDX-License-Identifier: GPL-3.0-or-later
// Drives Tree Size, Expand Subfolders and Select Duplicate files offscreen for scanlet_sizes.sh:
//   bench_scanlet_sizes treesize FOLDER [THREADS]   compute FOLDER as a drive; prints the sums
//   bench_scanlet_sizes treesize-ui FOLDER          the same through the list view; longest UI gap
//   bench_scanlet_sizes treesize-bysize FOLDER      Tree Size, sort by Size, then one relist of
//                                                   FOLDER; its longest UI gap
//   bench_scanlet_sizes expand FOLDER               expanded listing until sorted (a large one
//                                                   is sorted off the UI thread: until its order
//                                                   is shown); longest UI gap
//   bench_scanlet_sizes dups FOLDER                 expanded listing, then the duplicate search
//                                                   answered Yes; prints the selected paths
//   bench_scanlet_sizes shot FOLDER PNG             Tree Size of FOLDER, then the list as a picture
#include "bench/BenchSupport.h"
#include "common/PromptHandler.h"
#include "scanlet/list/ColumnFit.h"
#include "scanlet/list/ListHost.h"
#include "scanlet/list/ListSettings.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"
#include "scanlet/sizes/TreeSizeCalc.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace bench;

namespace {

class YesPrompt : public CPromptHandler
{
public:
    int ErrorPrompt(const QString &, const QString &, const QString &, bool) override { return IDYES; }
    int RetryPrompt(const QString &, const QString &) override { return IDCANCEL; }
    void ShowMessage(const QString &, const QString &) override {}
    bool ConfirmOkCancel(const QString &, const QString &) override { return true; }
    bool ConfirmYesNo(const QString &, const QString &) override { return true; }
};

int TreeSizeOnly(QCoreApplication &app, const QString &folder, int threads)
{
    CTreeSizeCalc calc;
    std::shared_ptr<CTreeNode> node;
    bool done = false;
    QObject::connect(&calc, &CTreeSizeCalc::Finished, [&](std::shared_ptr<CTreeNode> result) {
        node = std::move(result);
        done = true;
    });
    calc.Start(folder, threads);
    WaitFor(app, [&] { return done; });
    if (!node)
        return 1;
    std::printf("data %llu allocated %llu\n", static_cast<unsigned long long>(node->nData),
                static_cast<unsigned long long>(node->nAllocated));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Tree Size alone needs no window system: a core application starts as fast as du.
    if (argc > 2 && std::strcmp(argv[1], "treesize") == 0) {
        QCoreApplication core(argc, argv);
        if (!RequireFolder(QString::fromLocal8Bit(argv[2])))
            return 1;
        return TreeSizeOnly(core, QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoi(argv[3]) : 0);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: %s treesize|treesize-ui|expand|dups FOLDER [THREADS]\n", argv[0]);
        return 2;
    }
    const QString mode = args[1];
    const QString folder = args[2];
    if (!RequireFolder(folder))
        return 1;

    CListSettings settings;
    FitDefaultColumnWidths(settings.m_anColumnWidth, QFontMetrics(app.font())); // as the frame does
    QuietHost host;
    YesPrompt prompt;
    InstallPromptHandler(&prompt);
    CSlListView view(settings, host);
    QString report;
    CSlListView::Hooks hooks = view.CurrentHooks();
    hooks.mountPointOf = [folder](const QString &) { return folder; };
    hooks.showInfo = [&](QWidget *, const QString &text) { report = text; };
    view.SetHooks(hooks);
    ReportErrorsOnConsole(view);
    view.resize(1000, 700);
    view.show();
    app.processEvents();
    if (!Listed(app, view, [&] { view.ShowFolder(folder); }))
        return 1;

    if (mode == QLatin1String("shot") && args.size() > 3) {
        if (!Listed(app, view, [&] { view.TreeSize(); }))
            return 1;
        view.ItemView()->viewport()->repaint();
        app.processEvents();
        return view.grab().save(args[3]) ? 0 : 1;
    }
    QElapsedTimer clock;
    clock.start();
    GapProbe probe;
    if (mode == QLatin1String("treesize-ui")) {
        if (!Listed(app, view, [&] { view.TreeSize(); }))
            return 1;
        std::printf("tree size + relist %lld ms, kind %d, %s\n", clock.elapsed(), view.Kind(), qPrintable(probe.Text()));
        return 0;
    }
    if (mode == QLatin1String("treesize-bysize")) {
        if (!Listed(app, view, [&] { view.TreeSize(); }))
            return 1;
        QHeaderView *header = view.findChild<QTableView *>(QStringLiteral("listDetails"))->horizontalHeader();
        Q_EMIT header->sectionClicked(ColumnPosition(LK_FILES_WITH_USE, CK_SIZE));
        GapProbe relist;
        clock.restart();
        const qint64 cpu = ThreadCpuNs();
        if (!Listed(app, view, [&] { view.RefreshFolder(folder); }))
            return 1;
        std::printf("relist of %d entries by size %lld ms, UI thread CPU %.1f ms, first %s %s, %s\n",
                    view.Model()->rowCount(), clock.elapsed(), double(ThreadCpuNs() - cpu) / 1e6, qPrintable(view.Model()->index(0, 0).data().toString()),
                    qPrintable(view.Model()->index(0, header->logicalIndex(ColumnPosition(LK_FILES_WITH_USE, CK_SIZE))).data().toString()),
                    qPrintable(relist.Text()));
        return 0;
    }
    if (!Listed(app, view, [&] { view.ToggleExpandSubfolders(); }))
        return 1;
    view.ItemView()->viewport()->repaint();
    app.processEvents();
    if (mode == QLatin1String("expand")) {
        std::printf("entries %d expanded+sorted %lld ms, %s\n", view.Model()->rowCount(), clock.elapsed(),
                    qPrintable(probe.Text()));
        return 0;
    }
    if (mode == QLatin1String("dups")) {
        const qint64 listed = clock.elapsed();
        view.SelectDuplicates();
        WaitFor(app, [&] { return !report.isEmpty() && !view.IsFileOpBusy() && !IsFileOpRunning(); });
        const QModelIndexList rows = view.ItemView()->selectionModel()->selectedRows();
        std::fprintf(stderr, "listed %lld ms, all %lld ms, selected %lld, %s\n", listed, clock.elapsed(),
                     static_cast<long long>(rows.size()), qPrintable(probe.Text()));
        for (const QModelIndex &index : rows)
            std::printf("%s\n", qPrintable(view.Model()->FullPath(index.row())));
        return 0;
    }
    return 2;
}
