// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PathText.h"
#include "common/platform/FileSystem.h"
#include "tests/scanlet_list/ListFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QHeaderView>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Clicks the middle of a header section given by logical index; sectionViewportPosition takes
// scrolling into account. It expects the details view, whose item view is a QTableView.
void ClickHeader(CSlListView &view, int logical)
{
    auto *tree = qobject_cast<QTableView *>(view.ItemView());
    QHeaderView *header = tree->horizontalHeader();
    const int x = header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

} // namespace

class tst_SlListing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headerClicksSort_data();
    void headerClicksSort();
    void namesSortAsNumbersRead_data();
    void namesSortAsNumbersRead();
    void largeListingSortsOffTheUiThread();
    void rapidRequestsShowTheLastOnce();
    void failedListingEndsBusy_data();
    void failedListingEndsBusy();
    void maskFiltersFiles();
    void toggleWithoutMaskAsksForOne();
    void sameFolderNotRelistedUnlessForced();
};

void tst_SlListing::headerClicksSort_data()
{
    // Each number is a header section clicked in turn, before the order is read.
    QTest::addColumn<QList<int>>("clicks"); // header sections by position
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<bool>("direction");
    const QStringList byName{u"dirA"_s, u"dirB"_s, u"a.log"_s, u"b.txt"_s, u"c.dat"_s};
    // The direction flag is false after a first click on a column, whether that column's first
    // order is ascending, like name, or largest first, like size.
    QTest::newRow("initial: name ascending") << QList<int>{} << byName << false;
    // Sizes are a.log 100, c.dat 200, b.txt 300, so largest first gives b, c, a, with the folders
    // kept above the files.
    QTest::newRow("size: largest first, folders on top")
        << QList<int>{1} << QStringList{u"dirA"_s, u"dirB"_s, u"b.txt"_s, u"c.dat"_s, u"a.log"_s} << false;
    // A second click on the same section flips the order and sets the flag.
    QTest::newRow("size twice: smallest first")
        << QList<int>{1, 1} << QStringList{u"dirA"_s, u"dirB"_s, u"a.log"_s, u"c.dat"_s, u"b.txt"_s} << true;
    // Newest first for both kinds: dirB before dirA, then b.txt, c.dat, a.log.
    QTest::newRow("date: newest first")
        << QList<int>{3} << QStringList{u"dirB"_s, u"dirA"_s, u"b.txt"_s, u"c.dat"_s, u"a.log"_s} << false;
    // By extension: dat, log, txt.
    QTest::newRow("type: by extension")
        << QList<int>{2} << QStringList{u"dirA"_s, u"dirB"_s, u"c.dat"_s, u"a.log"_s, u"b.txt"_s} << false;
    // Name is the section already sorted on at the start, so one click on it flips the order.
    QTest::newRow("name twice: descending, folders still first")
        << QList<int>{0} << QStringList{u"dirB"_s, u"dirA"_s, u"c.dat"_s, u"b.txt"_s, u"a.log"_s} << true;
    // Going to another column resets the direction, so name is ascending again after size.
    QTest::newRow("size then name: name ascending again")
        << QList<int>{1, 0} << byName << false;
}

void tst_SlListing::headerClicksSort()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, order);
    QFETCH(bool, direction);
    // The entries are made in an order unlike every expected one, so a listing in creation order
    // would fail.
    TestTree tree({u"dirB/"_s, u"dirA/"_s, u"b.txt#300"_s, u"a.log#100"_s, u"c.dat#200"_s});
    tree.SetTimes(u"a.log"_s, 1000000000);
    tree.SetTimes(u"c.dat"_s, 1100000000);
    tree.SetTimes(u"b.txt"_s, 1200000000);
    tree.SetTimes(u"dirA"_s, 1000000000);
    tree.SetTimes(u"dirB"_s, 1200000000);
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    for (int section : clicks)
        ClickHeader(*window.view, section);
    QCOMPARE(window.Names(), order);
    // SortDirection matches the data's flag: true only after a repeated click on the same section.
    QCOMPARE(window.view->SortDirection(), direction);
    auto *details = qobject_cast<QTableView *>(window.view->ItemView());
    // With no click the indicator rests on section 0, the name column.
    QCOMPARE(details->horizontalHeader()->sortIndicatorSection(), clicks.isEmpty() ? 0 : clicks.last());
    // The order holds for a relist of the same folder too (sorted on the worker).
    QVERIFY(window.Show(tree.Root()));
    QCOMPARE(window.Names(), order);
}

void tst_SlListing::namesSortAsNumbersRead_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("order");
    // Numbers inside names compare by value and letter case is ignored, so dir9 comes before dir10
    // and Note3 between note2 and note10; note02 is expected before note2.
    QTest::newRow("name") << QList<int>{}
                          << QStringList{u"dir9"_s, u"dir10"_s, u"note1.txt"_s, u"note02.txt"_s, u"note2.txt"_s,
                                         u"Note3.txt"_s, u"note10.txt"_s};
    // Descending reverses the whole order of the files and of the folders, with the folders still
    // first.
    QTest::newRow("name, descending") << QList<int>{0}
                                      << QStringList{u"dir10"_s, u"dir9"_s, u"note10.txt"_s, u"Note3.txt"_s,
                                                     u"note2.txt"_s, u"note02.txt"_s, u"note1.txt"_s};
    // Equal sizes: the names break the tie, as numbers read.
    QTest::newRow("size ties") << QList<int>{1}
                               << QStringList{u"dir9"_s, u"dir10"_s, u"note1.txt"_s, u"note02.txt"_s, u"note2.txt"_s,
                                              u"Note3.txt"_s, u"note10.txt"_s};
}

// The list's order of numbered names, both ways and as a tie-break.
void tst_SlListing::namesSortAsNumbersRead()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, order);
    // All the files hold the same single byte, so sorting by size leaves the names to decide.
    TestTree tree({u"dir10/"_s, u"dir9/"_s, u"note10.txt=x"_s, u"note2.txt=x"_s, u"note1.txt=x"_s,
                   u"note02.txt=x"_s, u"Note3.txt=x"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    for (int section : clicks)
        ClickHeader(*window.view, section);
    QCOMPARE(window.Names(), order);
}

void tst_SlListing::largeListingSortsOffTheUiThread()
{
    // Above 20,000 entries a header click sorts on a worker; the selection and the current
    // entry stay with their entries.
    TestTree tree;
    // Names are padded to five digits, f00000 to f20499, so 20,500 entries, more than the 20,000
    // at which sorting moves off the UI thread.
    for (int i = 0; i < 20500; ++i)
        tree.MakeFile(u"f%1"_s.arg(i, 5, 10, QChar(u'0')), {});
    // Rewriting two of the files makes them the only ones that are not empty: 7 and 3 bytes.
    tree.MakeFile(u"f10000"_s, "1234567");
    tree.MakeFile(u"f20000"_s, "123");
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    window.Select({u"f20000"_s, u"f00007"_s});
    // Before the sort, all files have 0 bytes, so f00007 comes first among the selected.
    QCOMPARE(window.view->GetCopyTitle(), u"0 f00007"_s);
    ClickHeader(*window.view, 1);
    // The sort ends on a worker, so the first row is polled until it shows the largest file.
    QTRY_COMPARE(window.Model().index(0, 0).data().toString(), u"f10000"_s);
    QCOMPARE(window.Model().index(1, 0).data().toString(), u"f20000"_s);
    // The selection follows its entries to their new rows instead of staying on the old row
    // numbers.
    QCOMPARE(window.view->SelectedCount(), 2);
    QCOMPARE(window.view->GetCopyTitle(), u"3 f20000"_s); // first selected row is now f20000
}

void tst_SlListing::rapidRequestsShowTheLastOnce()
{
    TestTree tree;
    // Three folders of 300 files each, so a listing takes long enough that the requests overlap.
    for (const QString &folder : {u"one"_s, u"two"_s, u"three"_s}) {
        tree.MakeDir(folder);
        for (int i = 0; i < 300; ++i)
            tree.MakeFile(folder + u'/' + folder + QString::number(i), {});
    }
    ListWindow window;
    // The spy counts every finished listing, so a listing shown and then replaced would add to the
    // count.
    QSignalSpy done(window.view.get(), &CSlListView::ListingDone);
    window.view->ShowFolder(tree.Path(u"one"_s));
    window.view->ShowFolder(tree.Path(u"two"_s));
    // The three requests come back to back without waiting, and only the last one is to be shown.
    window.view->ShowFolder(tree.Path(u"three"_s));
    QVERIFY(window.Settle());
    // Delivering events still queued would reveal a late finished listing before the count is
    // read.
    QCoreApplication::processEvents();
    QCOMPARE(done.count(), 1);
    QCOMPARE(window.view->CurrentFolder(), tree.Path(u"three"_s));
    // All 300 rows are those of "three", none left from the earlier folders.
    QCOMPARE(window.Model().rowCount(), 300);
    QVERIFY(window.Names().contains(u"three299"_s));
    QCOMPARE(window.host.title, tree.Path(u"three"_s));
}

void tst_SlListing::failedListingEndsBusy_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<quint32>("error");
    // "gone" is never created, so it is not found; "locked" has mode 0, so it cannot be read.
    QTest::newRow("vanished") << u"gone"_s << ERROR_PATH_NOT_FOUND;
    QTest::newRow("unreadable") << u"locked"_s << ERROR_ACCESS_DENIED;
}

void tst_SlListing::failedListingEndsBusy()
{
    QFETCH(QString, folder);
    QFETCH(quint32, error);
    // Mode bits do not stop root, so the unreadable row would list fine.
    if (error == ERROR_ACCESS_DENIED && Platform::IsRunningAsRoot())
        QSKIP("root reads every folder");
    TestTree tree({u"locked/"_s, u"good/file.txt=x"_s, u"old.txt=x"_s});
    // Mode 0 takes away the owner's read and search rights on the folder.
    tree.SetMode(u"locked"_s, 0);
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    QCOMPARE(window.Model().rowCount(), 3);

    // The folder failing to list is requested after a listing that succeeded, so the clearing
    // below is seen.
    window.view->ShowFolder(tree.Path(folder));
    QVERIFY(window.Settle());
    QCOMPARE(window.errors, QStringList{GetErrorText(error)});
    // The failure empties the model instead of keeping the three rows of the earlier folder.
    QCOMPARE(window.Model().rowCount(), 0);
    QCOMPARE(window.host.status, u"no objects"_s);

    // The failure ended the busy state, so the next request is listed.
    window.view->ShowFolder(tree.Path(u"good"_s));
    QVERIFY(window.Settle());
    QCOMPARE(window.Names(), QStringList{u"file.txt"_s});
    // The listing that worked adds no error of its own.
    QCOMPARE(window.errors.size(), 1);
    tree.SetMode(u"locked"_s, 0700);
}

void tst_SlListing::maskFiltersFiles()
{
    TestTree tree({u"sub/"_s, u"notes.txt"_s, u"LOUD.TXT"_s, u"Report2020.doc"_s, u"myreport"_s,
                   u"other.doc"_s, u"x.report"_s});
    ListWindow window;
    // As the expected names show, patterns are split at ';' and compared without regard to case,
    // folders are kept whatever their name, and the bare word "report" keeps myreport and
    // Report2020.doc but not x.report.
    window.view->SetMask(u"*.txt;report"_s);
    // A mask set before the first listing is already active for it.
    QVERIFY(window.view->IsMaskActive());
    QVERIFY(window.Show(tree.Root()));
    const QStringList masked{u"sub"_s, u"LOUD.TXT"_s, u"myreport"_s, u"notes.txt"_s, u"Report2020.doc"_s};
    QCOMPARE(window.Names(), masked);

    // Switching the mask off starts a new listing, which is waited for before all seven rows are
    // counted.
    window.view->ToggleMask();
    QVERIFY(!window.view->IsMaskActive());
    QVERIFY(window.Settle());
    QCOMPARE(window.Model().rowCount(), 7);

    // Switching it on again applies the same patterns as before.
    window.view->ToggleMask();
    QVERIFY(window.Settle());
    QCOMPARE(window.Names(), masked);
}

void tst_SlListing::toggleWithoutMaskAsksForOne()
{
    TestTree tree({u"a.txt"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    // With no mask to switch on, the view asks the host to focus the combo, passing true, and
    // starts no listing.
    window.view->ToggleMask();
    QCOMPARE(window.host.comboFocus, QList<bool>{true});
    QVERIFY(!window.view->IsMaskActive());
    QVERIFY(!window.view->IsBusy());
}

void tst_SlListing::sameFolderNotRelistedUnlessForced()
{
    TestTree tree({u"a.txt"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    tree.MakeFile(u"b.txt"_s, {});
    // Asking again for the folder already shown starts nothing: the view is not busy and b.txt is
    // not listed.
    window.view->ShowFolder(tree.Root());
    QVERIFY(!window.view->IsBusy());
    QCOMPARE(window.Model().rowCount(), 1);
    // RefreshFolder lists the same folder anew, so b.txt appears.
    window.view->RefreshFolder(tree.Root());
    QVERIFY(window.Settle());
    QCOMPARE(window.Model().rowCount(), 2);
}

REGISTER_TEST(tst_SlListing)
#include "tst_SlListing.moc"
