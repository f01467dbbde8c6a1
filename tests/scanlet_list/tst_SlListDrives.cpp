// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PathText.h"
#include "scanlet/list/DriveRoots.h"
#include "scanlet/list/SlColumns.h"
#include "tests/scanlet_list/ListFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QDir>
#include <QMenu>

using namespace Qt::StringLiterals;

// Checks the list view in drives mode through the ListWindow fixture, which records what the view
// reports to its host: title, status, free space text, navigation requests and errors.
class tst_SlListDrives : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void computerListsItsDrives();
    void openingADriveNavigates();
    void folderAfterDrives();
};

void tst_SlListDrives::computerListsItsDrives()
{
    // The expected rows come from the same DriveRootChildren call the view uses, so the test holds
    // whatever drives the machine has.
    const QList<DriveItem> drives = DriveRootChildren(DriveRoot::Computer);
    ListWindow window;
    window.view->ShowDrives(DriveRoot::Computer);
    QVERIFY(window.Settle());
    QCOMPARE(window.view->Kind(), int(LK_DRIVES));
    QCOMPARE(window.host.title, u"Computer"_s);
    QVERIFY(!window.host.titleWithMask);
    QStringList headers;
    for (int column = 0; column < window.Model().columnCount(); ++column)
        headers.append(window.Model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    // Five columns in this order; ColumnPosition below maps the column kinds CK_TOTAL, CK_CLUSTER
    // and CK_FREE to their positions for LK_DRIVES.
    QCOMPARE(headers, (QStringList{u"Name"_s, u"Type"_s, u"Total"_s, u"Free"_s, u"Cluster"_s}));
    QCOMPARE(window.Model().rowCount(), drives.size());
    QCOMPARE(window.Column(0).first(), drives.first().strName);
    QCOMPARE(window.Column(1).first(), drives.first().strType);
    // The status counts the rows, e.g. "3 object(s)" for three drives, and the drives list sends
    // the host no free space text.
    QCOMPARE(window.host.status, u"%1 object(s)"_s.arg(drives.size()));
    QCOMPARE(window.host.freeSpace, QString());

    // Sizes arrive from their own threads; the home folder's file system has them.
    QString total;
    QString free;
    quint32 cluster = 0;
    // The expected texts are worked out directly for the first drive, so the cells the size thread
    // fills can be compared with them; QTRY_COMPARE waits for that thread.
    QVERIFY(GetDiskSpaceText(drives.first().strPath, &total, &free, &cluster));
    QTRY_COMPARE(window.Model().index(0, ColumnPosition(LK_DRIVES, CK_TOTAL)).data().toString(), total);
    QCOMPARE(window.Model().index(0, ColumnPosition(LK_DRIVES, CK_CLUSTER)).data().toString(), FormatNumber(cluster));
    // Free space can change between the two reads, so only its unit suffix is checked, not the
    // exact text.
    QVERIFY(window.Model().index(0, ColumnPosition(LK_DRIVES, CK_FREE)).data().toString().endsWith(u"B"_s));

    // Nothing to create, rename or show a menu for here.
    window.view->SelectAll(false);
    QVERIFY(!window.view->CanRename());
    window.view->NewItem(true);
    // NewItem adds no placeholder row here: the count stays at the number of drives.
    QCOMPARE(window.Model().rowCount(), drives.size());
    window.view->ShowContextMenu();
    // No QMenu child is created, so no context menu was built for the drives list.
    QVERIFY(!window.view->findChild<QMenu *>());
}

void tst_SlListDrives::openingADriveNavigates()
{
    ListWindow window;
    window.view->ShowDrives(DriveRoot::Computer);
    QVERIFY(window.Settle());
    QAbstractItemView *view = window.view->ItemView();
    const QRect rect = view->visualRect(window.Model().index(0, 0));
    // The view opens what was pressed, so the double click follows a press as a user's does.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    // The first drive is the home folder, so exactly one navigation request is recorded, and it
    // goes to QDir::homePath().
    QCOMPARE(window.host.navigated, QStringList{QDir::homePath()});
}

void tst_SlListDrives::folderAfterDrives()
{
    TestTree tree({u"a"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    window.view->ShowDrives(DriveRoot::Computer);
    QVERIFY(window.Settle());
    // The same folder again is listed: the drives replaced it.
    window.view->ShowFolder(tree.Root());
    QVERIFY(window.Settle());
    // Kind is back to LK_FILES, so after drives mode the earlier path is listed again instead of
    // being treated as already shown.
    QCOMPARE(window.view->Kind(), int(LK_FILES));
    QCOMPARE(window.Names(), QStringList{u"a"_s});
}

REGISTER_TEST(tst_SlListDrives)
#include "tst_SlListDrives.moc"
