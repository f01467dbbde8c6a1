// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlColumns.h"
#include "tests/scanlet_list/ListFixture.h"
#include "tests/scanlet_list/TestMount.h"
#include "tests/scanlet_list/WorkerThreads.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QDir>
#include <QHeaderView>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// A system folder large enough that walking all of it takes longer than the test waits.
const QString BIG_TREE = u"/usr"_s;

QStringList NamesWithFolders(const ListWindow &window)
{
    const int folder = ColumnPosition(LK_EXPANDED, CK_FOLDER);
    QStringList rows;
    for (int row = 0; row < window.Model().rowCount(); ++row) {
        const QString prefix = window.Model().index(row, folder).data().toString(); // "." or "a/b/"
        rows.append((prefix == u"."_s ? u"./"_s : prefix) + window.Model().index(row, 0).data().toString());
    }
    return rows;
}

// Every Expand walk of this process has ended (their threads carry the name "sl-expand") and
// whatever they posted has been handled, delivered or dropped.
bool WalksSettled()
{
    if (!QTest::qWaitFor([] { return ThreadsNamed("sl-expand") == 0; }, 20000))
        return false;
    QCoreApplication::processEvents();
    return true;
}

bool StartExpanded(ListWindow &window, const QString &folder)
{
    window.view->ShowFolder(folder);
    window.view->ToggleExpandSubfolders();
    return window.view->IsExpandSubfolders() && window.view->Kind() == LK_EXPANDED;
}

} // namespace

class tst_SizesExpand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsEveryFileWithItsFolder();
    void filesDeepDownArriveWhileWalking();
    void stopIsPromptAndKeepsWhatWasFound();
    void toggleWhileRunningStopsAndTurnsOff();
    void newRequestReplacesRunningListing();
    void unreadableFolderIsReported();
    void walkGoesWithItsView();
};

void tst_SizesExpand::listsEveryFileWithItsFolder()
{
    TestTree outside({u"never#10"_s});
    TestTree tree({u"top.txt#5"_s, u"a/b/c/deep.txt#7"_s, u"a/b/mid.txt#3"_s, u"empty/"_s, u"z/last.txt#1"_s});
    tree.MakeLink(u"a/link-out"_s, outside.Root());
    tree.MakeLink(u"a/b/c/loop"_s, tree.Root());
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    QSignalSpy listed(window.view.get(), &CSlListView::ListingDone);
    QVERIFY(StartExpanded(window, tree.Root()));
    QVERIFY(listed.wait(10000));
    QVERIFY(!window.view->IsStoppable());
    QVERIFY(!window.view->IsBusy());
    // Folders are not listed; links to folders are, as entries, and are never entered.
    QStringList rows = NamesWithFolders(window);
    rows.sort();
    QCOMPARE(rows, (QStringList{u"./top.txt"_s, u"a/b/c/deep.txt"_s, u"a/b/c/loop"_s, u"a/b/mid.txt"_s,
                                u"a/link-out"_s, u"z/last.txt"_s}));
    // A complete listing is sorted (by name here, links to folders first as folders) and shows
    // the sort arrow.
    auto *details = qobject_cast<QTableView *>(window.view->ItemView());
    QCOMPARE(details->horizontalHeader()->sortIndicatorSection(), 0);
    QCOMPARE(window.Names(), (QStringList{u"link-out"_s, u"loop"_s, u"deep.txt"_s, u"last.txt"_s, u"mid.txt"_s,
                                          u"top.txt"_s}));
    window.view->UpdateStatus();
    QCOMPARE(window.host.status.left(12), u"6 object(s),"_s);
    // Opening a file of a subfolder uses its folder.
    QCOMPARE(window.Model().FullPath(window.RowOf(u"deep.txt"_s)), tree.Path(u"a/b/c/deep.txt"_s));
    // Toggled off: the plain listing again.
    window.view->ToggleExpandSubfolders();
    QVERIFY(window.Settle());
    QCOMPARE(window.view->Kind(), int(LK_FILES));
    QCOMPARE(window.Model().rowCount(), 4);
}

void tst_SizesExpand::filesDeepDownArriveWhileWalking()
{
    ListWindow window;
    int parts = 0;
    connect(window.view->Model(), &QAbstractItemModel::rowsInserted, window.view.get(), [&] { ++parts; });
    QSignalSpy listed(window.view.get(), &CSlListView::ListingDone);
    QVERIFY(StartExpanded(window, BIG_TREE));
    QVERIFY(QTest::qWaitFor([&] { return parts > 0 || !listed.isEmpty(); }, 10000));
    if (!listed.isEmpty())
        QSKIP("the folder was read before a first part was due");
    // Rows appear while the walk goes on, with the count in the status bar.
    QVERIFY(window.view->IsStoppable());
    window.view->UpdateStatus();
    QVERIFY2(window.host.status.contains(u" file(s), "_s), qPrintable(window.host.status));
    window.view->Stop();
    QVERIFY(listed.wait(5000));
}

void tst_SizesExpand::stopIsPromptAndKeepsWhatWasFound()
{
    ListWindow window;
    QSignalSpy listed(window.view.get(), &CSlListView::ListingDone);
    QVERIFY(StartExpanded(window, BIG_TREE));
    QVERIFY(QTest::qWaitFor([&] { return window.Model().rowCount() > 0 || !listed.isEmpty(); }, 10000));
    if (!listed.isEmpty())
        QSKIP("the folder was read before a first part was due");
    window.view->Stop();
    QVERIFY(!window.view->IsStoppable()); // Stop is disabled at once
    QVERIFY(listed.wait(10000));
    QVERIFY(!window.view->IsBusy());
    QVERIFY(window.Model().rowCount() > 0);
    // Unsorted: no sort arrow until the user sorts or lists again. A walk that had ended by
    // itself would be sorted, so this also shows that the stop came before the walk's end.
    auto *details = qobject_cast<QTableView *>(window.view->ItemView());
    QCOMPARE(details->horizontalHeader()->sortIndicatorSection(), -1);
    QVERIFY(window.view->IsExpandSubfolders());
}

void tst_SizesExpand::toggleWhileRunningStopsAndTurnsOff()
{
    ListWindow window;
    QVERIFY(StartExpanded(window, BIG_TREE));
    window.view->ToggleExpandSubfolders();
    QVERIFY(!window.view->IsExpandSubfolders());
    QVERIFY(window.Settle());
    QCOMPARE(window.view->Kind(), int(LK_FILES));
    QVERIFY(!window.view->IsStoppable());
    QVERIFY(window.RowOf(u"bin"_s) >= 0);
    // No part of the stopped walk arrives afterwards.
    const int rows = window.Model().rowCount();
    QVERIFY(WalksSettled());
    QCOMPARE(window.Model().rowCount(), rows);
}

void tst_SizesExpand::newRequestReplacesRunningListing()
{
    TestTree tree({u"x/only.txt#1"_s});
    ListWindow window;
    QSignalSpy listed(window.view.get(), &CSlListView::ListingDone);
    QVERIFY(StartExpanded(window, BIG_TREE));
    listed.clear();
    window.view->ShowFolder(tree.Root());
    QVERIFY(QTest::qWaitFor([&] { return !listed.isEmpty() && !window.view->IsBusy(); }, 10000));
    QVERIFY(WalksSettled()); // the replaced walk has ended: nothing of it can arrive later
    QCOMPARE(window.view->CurrentFolder(), tree.Root());
    QCOMPARE(window.view->Kind(), int(LK_EXPANDED));
    QCOMPARE(NamesWithFolders(window), QStringList{u"x/only.txt"_s});
    QVERIFY(!window.view->IsStoppable());
}

void tst_SizesExpand::unreadableFolderIsReported()
{
    TestTree tree;
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    QSignalSpy listed(window.view.get(), &CSlListView::ListingDone);
    QVERIFY(StartExpanded(window, tree.Path(u"missing"_s)));
    QVERIFY(listed.wait(5000));
    QCOMPARE(listed.first().first().toBool(), false);
    QCOMPARE(window.errors.size(), 1);
    QVERIFY(!window.view->IsBusy());
    QVERIFY(!window.view->IsStoppable());
    // The next request is listed.
    QVERIFY(window.Show(tree.Root()));
    QCOMPARE(window.view->CurrentFolder(), tree.Root());
}

// A walk that hangs in a share that stops answering goes with its view: the view goes without
// waiting for it, and what the walk sends once the share fails at last reaches nothing.
void tst_SizesExpand::walkGoesWithItsView()
{
    TestTree tree({u"share/"_s});
    StallMount share(tree.Path(u"share"_s));
    if (!share.Mounted())
        QSKIP("no FUSE here (needs /dev/fuse, fuse3 and root)");
    QVERIFY(WalksSettled());
    auto window = std::make_unique<ListWindow>();
    // The walk cannot end once it lists "hang", which never answers.
    QVERIFY(StartExpanded(*window, tree.Path(u"share"_s)));
    QVERIFY(QTest::qWaitFor([] { return ThreadsListing("sl-expand") == 1; }, 5000));
    window.reset();
    QCOMPARE(ThreadsNamed("sl-expand"), 1);
    share.Unstall();
    QVERIFY(WalksSettled());
    // The application goes on: another view lists and expands as before.
    ListWindow next;
    QSignalSpy listed(next.view.get(), &CSlListView::ListingDone);
    QVERIFY(StartExpanded(next, tree.Root()));
    QVERIFY(listed.wait(10000));
    QVERIFY(!next.view->IsStoppable());
}

REGISTER_TEST(tst_SizesExpand)
#include "tst_SizesExpand.moc"
