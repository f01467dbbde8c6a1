// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PathText.h"
#include "common/platform/FileSystem.h"
#include "scanlet/list/SlColumns.h"
#include "tests/scanlet_list/ListFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

using namespace Qt::StringLiterals;

class tst_SlListStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnTexts();
    void statusTexts_data();
    void statusTexts();
    void freeSpacePane();
    void selectAllAndInvert();
    void preselectFromPath();
};

void tst_SlListStatus::columnTexts()
{
    // The dot file is made read-only so that its attributes column shows both letters.
    TestTree tree({u"folder/"_s, u"notes.txt#1234567"_s, u".hidden=x"_s});
    tree.SetMode(u".hidden"_s, 0444);
    tree.SetTimes(u"notes.txt"_s, 1200000000);
    // The 1 is the details style, as in the other tests; the flag added to it keeps dot files in
    // the listing.
    ListWindow window(1 | VIEWSTYLE_SHOW_HIDDEN); // dot files shown
    QVERIFY(window.Show(tree.Root()));
    // The folder comes first; among the files, ".hidden" sorts before "notes.txt".
    QCOMPARE(window.Names(), (QStringList{u"folder"_s, u".hidden"_s, u"notes.txt"_s}));
    // The folder's size cell is empty, and file sizes show the exact byte count in groups of three
    // digits.
    QCOMPARE(window.Column(ColumnPosition(LK_FILES, CK_SIZE)), (QStringList{QString(), u"1"_s, u"1,234,567"_s}));
    // R and H come from the read-only mode and the leading dot; the folder and the plain file show
    // nothing.
    QCOMPARE(window.Column(ColumnPosition(LK_FILES, CK_ATTRIBUTES)), (QStringList{QString(), u"RH"_s, QString()}));
    const QDateTime local = QDateTime::fromSecsSinceEpoch(1200000000);
    const QLocale locale;
    // The date is the local time of the file's modification, shown as the locale's short date, one
    // space and its short time.
    QCOMPARE(window.Column(ColumnPosition(LK_FILES, CK_DATE)).at(2),
             locale.toString(local.date(), QLocale::ShortFormat) + u' '
                 + locale.toString(local.time(), QLocale::ShortFormat));
    const QStringList types = window.Column(ColumnPosition(LK_FILES, CK_TYPE));
    QCOMPARE(types.at(2), QMimeDatabase().mimeTypeForName(u"text/plain"_s).comment());
    QCOMPARE(types.at(0), QMimeDatabase().mimeTypeForName(u"inode/directory"_s).comment());
    // A file row carries an icon in its decoration role.
    QVERIFY(!window.Model().index(2, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    const QStringList headers{u"Name"_s, u"Size"_s, u"Type"_s, u"Date"_s, u"Attributes"_s};
    for (int column = 0; column < headers.size(); ++column)
        QCOMPARE(window.Model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), headers[column]);
    // Only the horizontal flag is compared, so the Size header may carry any vertical alignment.
    QCOMPARE(window.Model().headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>()
                 & Qt::AlignRight, Qt::AlignRight);
}

void tst_SlListStatus::statusTexts_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QStringList>("select");
    QTest::addColumn<QString>("status");
    // Sizes are shown in KB rounded up: 1025 / 1024 = 1.001 gives 2KB, 5,000,000,000 / 1024 =
    // 4,882,812.5 gives 4,882,813KB, and 0 bytes give 0KB.
    QTest::newRow("1,025 bytes are 2 KB") << qint64(1025) << QStringList{} << u"2 object(s), 2KB total"_s;
    QTest::newRow("selected") << qint64(1025) << QStringList{u"big"_s} << u"1 object(s), 2KB selected"_s;
    QTest::newRow("folder only") << qint64(1025) << QStringList{u"sub"_s} << u"1 object(s), 0KB selected"_s;
    // The folder counts as an object of size 0, so the selected size is that of the file alone.
    QTest::newRow("5,000,000,000 bytes") << qint64(5000000000) << QStringList{u"big"_s, u"sub"_s}
                                        << u"2 object(s), 4,882,813KB selected"_s;
    // With nothing selected the status counts the folder and the file and ends in "total" instead
    // of "selected".
    QTest::newRow("empty file") << qint64(0) << QStringList{} << u"2 object(s), 0KB total"_s;
}

void tst_SlListStatus::statusTexts()
{
    QFETCH(qint64, size);
    QFETCH(QStringList, select);
    QFETCH(QString, status);
    TestTree tree({u"sub/"_s});
    QFile big(tree.Path(u"big"_s));
    // resize only sets the length, so the 5,000,000,000-byte row does not need that much disk
    // space.
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(size)); // sparse
    big.close();
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    // Row 1 is the file, since the folder sorts first; its cell shows the exact byte count, not
    // KB.
    QCOMPARE(window.Column(1).at(1), FormatNumber(quint64(size)));
    window.Select(select);
    QCOMPARE(window.host.status, status);
    QCOMPARE(window.view->SelectedCount(), select.size());
}

void tst_SlListStatus::freeSpacePane()
{
    TestTree tree({u"a"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    // The mount point of the folder's file system, the free space and " free".
    QString root = tree.Root();
    // The walk goes up one level at a time until it reaches a mount point; if a step cannot strip
    // a level, the test fails.
    while (!Platform::IsMountRoot(root))
        QVERIFY(RemoveFileSpec(root));
    QString freeText;
    QVERIFY(GetDiskSpaceText(root, nullptr, &freeText, nullptr));
    // The pane names the mount point, a space, the free space and ends in "B free".
    QVERIFY2(window.host.freeSpace.startsWith(root + u' ') && window.host.freeSpace.endsWith(u"B free"_s),
             qPrintable(window.host.freeSpace));
    // A second Show of an empty folder reuses the same window, and its status reads "no objects".
    TestTree empty;
    QVERIFY(window.Show(empty.Root()));
    QCOMPARE(window.host.status, u"no objects"_s);
}

void tst_SlListStatus::selectAllAndInvert()
{
    TestTree tree({u"a=1"_s, u"b=22"_s, u"c=333"_s, u"d/"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    // With nothing selected there is no copy title.
    QCOMPARE(window.view->GetCopyTitle(), QString());
    window.view->SelectAll(false);
    QCOMPARE(window.view->SelectedCount(), 4);
    // The contents are 1, 2 and 3 bytes and the folder counts 0: 6 bytes round up to 1KB.
    QCOMPARE(window.host.status, u"4 object(s), 1KB selected"_s);
    window.Select({u"b"_s});
    // SelectAll(true) inverts the selection: with b selected, a, c and the folder d end up
    // selected.
    window.view->SelectAll(true);
    QCOMPARE(window.view->SelectedCount(), 3);
    QCOMPARE(window.view->GetCopyTitle(), u"0 d"_s); // folders first; a folder's size is 0
    window.Select({u"c"_s});
    // The title is the first selected row's size in bytes, then its name: c holds the 3 bytes
    // "333".
    QCOMPARE(window.view->GetCopyTitle(), u"3 c"_s);
}

void tst_SlListStatus::preselectFromPath()
{
    TestTree tree({u"sub/deeper/x"_s, u"subway/"_s, u"other/"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Path(u"sub/deeper"_s)));
    // "sub/deep" begins like "sub/deeper" but is not one of its folders, so no name is kept.
    window.view->PreselectFromPath(tree.Path(u"sub/deep"_s)); // no ancestor: nothing
    QCOMPARE(window.view->SelectName(), QString());
    // From the root, the name kept is that of the root's child on the way to the shown folder.
    window.view->PreselectFromPath(tree.Root());
    QCOMPARE(window.view->SelectName(), u"sub"_s);
    // Listing the root selects the kept "sub" alone, not "subway" as well, and the name is cleared
    // once used.
    QVERIFY(window.Show(tree.Root()));
    QCOMPARE(window.view->SelectedCount(), 1);
    QCOMPARE(window.view->GetCopyTitle(), u"0 sub"_s);
    QCOMPARE(window.view->SelectName(), QString());
}

REGISTER_TEST(tst_SlListStatus)
#include "tst_SlListStatus.moc"
