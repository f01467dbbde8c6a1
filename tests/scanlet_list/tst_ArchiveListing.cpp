// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/archive/Archiver.h"
#include "scanlet/list/SlColumns.h"
#include "tests/scanlet_list/ArchiveFixture.h"
#include "tests/scanlet_list/ListFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Registering the enum as a metatype lets addColumn<FixtureFormat> and QFETCH carry it as a data
// column.
Q_DECLARE_METATYPE(FixtureFormat)

namespace {

// Two folder records and two files with fixed modification times in Unix seconds; c.txt sits two
// folders deep and d.txt at the root, so the Folder column shows both a nested path and ".".
QList<FixtureEntry> SampleEntries()
{
    return {FixtureEntry::D("a/"), FixtureEntry::D("a/b/"),
            FixtureEntry::F("a/b/c.txt", QByteArray(3000, 'c'), 1500000000),
            FixtureEntry::F("d.txt", "hello", 1600000000)};
}

// Reads the display text of every horizontal header in column order, so a test can compare the
// whole column set at once.
QStringList Headers(const ListWindow &window)
{
    QStringList texts;
    for (int c = 0; c < window.Model().columnCount(); ++c)
        texts.append(window.Model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    return texts;
}

// The row of name in the Folder column's folder, or -1.
int RowIn(const ListWindow &window, const QString &name, const QString &folder)
{
    // Both column 0 (name) and column 1 (folder) must match, because one name can appear in
    // several folders, e.g. d.txt in "." and in "other/"; the first matching row wins.
    for (int row = 0; row < window.Model().rowCount(); ++row)
        if (window.Model().index(row, 0).data().toString() == name
            && window.Model().index(row, 1).data().toString() == folder)
            return row;
    return -1;
}

void DoubleClickRow(ListWindow &window, int row)
{
    // Clicks go to the viewport, since visualRect gives the cell of column 0 in viewport
    // coordinates.
    QAbstractItemView *view = window.view->ItemView();
    const QRect rect = view->visualRect(window.Model().index(row, 0));
    // The view opens what was pressed, so the double click follows a press as a user's does.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, rect.center());
    // QTest's double click comes only after the press and release, in the order a real mouse
    // produces them.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

// Each slot ending in _data fills a table, and QTest runs the slot of the same name once per row
// of it.
class tst_ArchiveListing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void libraryByName_data();
    void libraryByName();
    void listsEntriesFlat_data();
    void listsEntriesFlat();
    void pathInsideArchiveListsThatFolder();
    void unreadableArchiveReportsText_data();
    void unreadableArchiveReportsText();
    void archiveInFolderOpensAsFolder();
    void openingEntryUsesPrivateCopy();
    void encryptedEntryIsNotOpened();
};

// Each row gives a path, the expected library index or -1 for no archive, and the path without its
// archive extension, which is the unchanged path when the index is -1. The rows cover
// case-insensitive matches ("JAR", "TGZ"), compound tar extensions stripped whole, and names that
// only look like archives: a lone ".gz", a file named "zip", a hidden ".zip" with no stem, and
// ".zip" in a folder component.
void tst_ArchiveListing::libraryByName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("library");
    QTest::addColumn<QString>("stripped");
    QTest::newRow("jar in capitals") << u"/x/Data.JAR"_s << int(CArchiver::LIB_ZIP) << u"/x/Data"_s;
    QTest::newRow("zip") << u"/x/a.zip"_s << int(CArchiver::LIB_ZIP) << u"/x/a"_s;
    QTest::newRow("7z") << u"a.7z"_s << int(CArchiver::LIB_7Z) << u"a"_s;
    QTest::newRow("tar.gz as a whole") << u"/x/src.tar.gz"_s << int(CArchiver::LIB_TAR) << u"/x/src"_s;
    QTest::newRow("tgz") << u"/x/src.TGZ"_s << int(CArchiver::LIB_TAR) << u"/x/src"_s;
    QTest::newRow("tar.zst") << u"/x/s.tar.zst"_s << int(CArchiver::LIB_TAR) << u"/x/s"_s;
    QTest::newRow("plain tar") << u"/x/notes.tar"_s << int(CArchiver::LIB_TAR) << u"/x/notes"_s;
    QTest::newRow("a lone gz is no archive") << u"/x/log.gz"_s << -1 << u"/x/log.gz"_s;
    QTest::newRow("a file merely named zip") << u"/x/zip"_s << -1 << u"/x/zip"_s;
    QTest::newRow("hidden name .zip") << u"/x/.zip"_s << -1 << u"/x/.zip"_s;
    QTest::newRow("zip in the folder, not the name") << u"/x.zip/readme"_s << -1 << u"/x.zip/readme"_s;
    QTest::newRow("no path") << QString() << -1 << QString();
}

void tst_ArchiveListing::libraryByName()
{
    QFETCH(QString, path);
    QFETCH(int, library);
    QFETCH(QString, stripped);
    // The library index is compared as an int, the type of its column.
    QCOMPARE(CArchiver::GetLibraryIndex(path), library);
    QCOMPARE(CArchiver::StripArchiveExtension(path), stripped);
    // Every family named here is read by this system's libarchive.
    QCOMPARE(CArchiver().IsArchive(path), library >= 0);
}

// packedKnown is true where the listing is expected to fill the Packed and Ratio columns and false
// where both stay empty.
void tst_ArchiveListing::listsEntriesFlat_data()
{
    QTest::addColumn<FixtureFormat>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("packedKnown");
    QTest::newRow("zip") << FixtureFormat::Zip << u"a.zip"_s << true;
    QTest::newRow("7z") << FixtureFormat::SevenZip << u"a.7z"_s << false;
    QTest::newRow("tar.gz") << FixtureFormat::TarGz << u"a.tar.gz"_s << false;
    QTest::newRow("plain tar") << FixtureFormat::Tar << u"a.tar"_s << true;
}

void tst_ArchiveListing::listsEntriesFlat()
{
    QFETCH(FixtureFormat, format);
    QFETCH(QString, name);
    QFETCH(bool, packedKnown);
    TestTree tree;
    QString error;
    // On failure WriteArchive puts its reason in error, which QVERIFY2 prints.
    QVERIFY2(WriteArchive(tree.Path(name), format, SampleEntries(), &error), qPrintable(error));
    ListWindow window;
    QVERIFY(window.Show(tree.Path(name)));
    QVERIFY(window.errors.isEmpty());
    QCOMPARE(window.view->Kind(), int(LK_ARCHIVE));
    QCOMPARE(Headers(window), (QStringList{u"Name"_s, u"Folder"_s, u"Size"_s, u"Packed"_s, u"Ratio"_s,
                                          u"Type"_s, u"Date"_s, u"Attributes"_s}));
    // Folder records do not appear; every file comes with its folder.
    QCOMPARE(window.Names(), (QStringList{u"c.txt"_s, u"d.txt"_s}));
    // Column 1 is the folder, with "." for a root entry; column 2 is the size, grouped with
    // commas; column 6 is the date.
    QCOMPARE(window.Column(1), (QStringList{u"a/b/"_s, u"."_s}));
    QCOMPARE(window.Column(2), (QStringList{u"3,000"_s, u"5"_s}));
    // Expected dates turn the fixture's Unix seconds into the listing's time count: add
    // 11644473600 seconds, then multiply by 10^7, so 1500000000 becomes 13144473600 × 10^7 =
    // 131444736000000000.
    QCOMPARE(window.Column(6), (QStringList{FormatFileTime((1500000000ULL + 11644473600ULL) * 10000000ULL),
                                           FormatFileTime((1600000000ULL + 11644473600ULL) * 10000000ULL)}));
    // Only row 0, c.txt with its 3,000 bytes of 'c', is checked for packed size and ratio.
    const QString packed = window.Model().index(0, 3).data().toString();
    const QString ratio = window.Model().index(0, 4).data().toString();
    if (packedKnown) {
        // 3,000 equal bytes pack to a small part of their size (a plain tar keeps them whole).
        const quint64 bytes = QString(packed).remove(u',').toULongLong();
        QVERIFY2(bytes > 0 && bytes <= 3000, qPrintable(packed));
        // The ratio is a truncated integer percent: a tar keeping all 3000 bytes gives
        // 3000000/3000 = 1000, /10 = 100, "100%"; a zip packing to 45 bytes gives 45000/3000 = 15,
        // /10 = 1, "1%".
        QCOMPARE(ratio, u"%1%"_s.arg(bytes * 1000 / 3000 / 10));
    } else {
        QVERIFY(packed.isEmpty());
        QVERIFY(ratio.isEmpty());
    }
    QCOMPARE(window.host.freeSpace, QString()); // no free space inside an archive
    QVERIFY(window.host.title.endsWith(name));
}

// "ab/e.txt" shares the text "a" with the folder a/ but is not below it, so a plain prefix match
// on the folder name would wrongly list it.
void tst_ArchiveListing::pathInsideArchiveListsThatFolder()
{
    TestTree tree;
    QList<FixtureEntry> entries = SampleEntries();
    entries.append(FixtureEntry::F("ab/e.txt", "not below a/"));
    QVERIFY(WriteArchive(tree.Path(u"x.zip"_s), FixtureFormat::Zip, entries));
    ListWindow window;
    // A path that runs on past the archive file names a folder inside it.
    QVERIFY(window.Show(tree.Path(u"x.zip/a"_s)));
    QVERIFY(window.errors.isEmpty());
    QCOMPARE(window.view->Kind(), int(LK_ARCHIVE));
    // The listing stays flat: c.txt from a/b/ is shown, while d.txt, at the archive's root, is
    // not.
    QCOMPARE(window.Names(), QStringList{u"c.txt"_s});
    QCOMPARE(window.view->CurrentFolder(), tree.Path(u"x.zip/a"_s));
}

// The rows are random-looking bytes, a zip cut in half, a zip whose last 60 bytes are overwritten
// with 0xff, and an empty file.
void tst_ArchiveListing::unreadableArchiveReportsText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("listable"); // an empty listing rather than an error
    QByteArray zip;
    {
        TestTree scratch;
        QVERIFY(WriteArchive(scratch.Path(u"t.zip"_s), FixtureFormat::Zip, SampleEntries()));
        zip = scratch.Read(u"t.zip"_s);
    }
    QTest::newRow("garbage") << QByteArray(5000, '\x5a') << false;
    QTest::newRow("cut in half") << zip.left(zip.size() / 2) << false;
    QTest::newRow("directory overwritten") << zip.left(zip.size() - 60) + QByteArray(60, '\xff') << false;
    QTest::newRow("empty file") << QByteArray() << false;
}

void tst_ArchiveListing::unreadableArchiveReportsText()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, listable);
    TestTree tree;
    tree.MakeFile(u"bad.zip"_s, content);
    tree.MakeFile(u"next.txt"_s, "x");
    ListWindow window;
    // Show's result is not checked; what counts is that the view is not left busy and what errors
    // it reports.
    window.Show(tree.Path(u"bad.zip"_s));
    QVERIFY(!window.view->IsBusy());
    if (listable) {
        QVERIFY(window.errors.isEmpty());
    } else {
        QCOMPARE(window.errors.size(), 1);
        // The error must carry a reason after the fixed prefix, not the prefix alone.
        QVERIFY2(window.errors.first().startsWith(u"The archive cannot be read: "_s), qPrintable(window.errors.first()));
        QVERIFY(window.errors.first().size() > u"The archive cannot be read: "_s.size());
    }
    // The next request is listed as usual.
    QVERIFY(window.Show(tree.Root()));
    QCOMPARE(window.view->Kind(), int(LK_FILES));
    QCOMPARE(window.Names(), (QStringList{u"bad.zip"_s, u"next.txt"_s}));
}

// Double-clicking an archive navigates into it through the host, while a name that merely contains
// ".zip" is opened as a file.
void tst_ArchiveListing::archiveInFolderOpensAsFolder()
{
    TestTree tree;
    QVERIFY(WriteArchive(tree.Path(u"a.zip"_s), FixtureFormat::Zip, SampleEntries()));
    tree.MakeFile(u"not.zip.txt"_s, "x");
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    DoubleClickRow(window, window.RowOf(u"a.zip"_s));
    QCOMPARE(window.host.navigated, QStringList{tree.Path(u"a.zip"_s)});
    QVERIFY(window.opened.isEmpty());
    DoubleClickRow(window, window.RowOf(u"not.zip.txt"_s));
    QCOMPARE(window.opened, QStringList{tree.Path(u"not.zip.txt"_s)});
}

// Opening an entry extracts it in the background and ends with ExtractDone, so each step waits on
// the spy with QTRY_COMPARE. Two entries sharing a name get separate copies that keep the file
// name and their own contents.
void tst_ArchiveListing::openingEntryUsesPrivateCopy()
{
    TestTree tree;
    QList<FixtureEntry> entries = SampleEntries();
    entries.append(FixtureEntry::F("other/d.txt", "same name, other folder"));
    QVERIFY(WriteArchive(tree.Path(u"a.zip"_s), FixtureFormat::Zip, entries));
    QString first;
    QString second;
    {
        ListWindow window;
        QVERIFY(window.Show(tree.Path(u"a.zip"_s)));
        QSignalSpy done(window.view.get(), &CSlListView::ExtractDone);
        DoubleClickRow(window, RowIn(window, u"d.txt"_s, u"."_s));
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(window.opened.size(), 1);
        first = window.opened.first();
        // The other d.txt (in "other/") opens as its own copy.
        const int otherRow = RowIn(window, u"d.txt"_s, u"other/"_s);
        QVERIFY(otherRow >= 0);
        DoubleClickRow(window, otherRow);
        QTRY_COMPARE(done.size(), 2);
        QCOMPARE(window.opened.size(), 2);
        second = window.opened.last();
        QVERIFY(first != second);
        QCOMPARE(QFileInfo(first).fileName(), u"d.txt"_s);
        QFile a(first);
        QVERIFY(a.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), QByteArray("hello"));
        QFile b(second);
        QVERIFY(b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), QByteArray("same name, other folder"));
        // Private: the temporary folder is the user's alone.
        struct stat st = {};
        // The base is two levels above the copy: the parent of the folder holding it.
        const QString base = QFileInfo(QFileInfo(first).path()).path();
        QCOMPARE(::stat(QFile::encodeName(base).constData(), &st), 0);
        // Masking with 0777 keeps the permission bits; 0700 gives the owner alone read, write and
        // search.
        QCOMPARE(st.st_mode & 0777, 0700u);
        QVERIFY(!first.startsWith(tree.Root()));
    }
    // Gone with the view.
    QVERIFY(!QFileInfo::exists(first));
    QVERIFY(!QFileInfo::exists(second));
}

void tst_ArchiveListing::encryptedEntryIsNotOpened()
{
    TestTree tree;
    QString error;
    // When this libarchive cannot write an encrypted zip, the test is skipped rather than failed.
    if (!WriteArchive(tree.Path(u"e.zip"_s), FixtureFormat::EncryptedZip, {FixtureEntry::F("secret.txt", "hidden")},
                      &error))
        QSKIP(qPrintable(u"this libarchive writes no encrypted zip: "_s + error));
    ListWindow window;
    QVERIFY(window.Show(tree.Path(u"e.zip"_s)));
    QCOMPARE(window.Names(), QStringList{u"secret.txt"_s}); // listed: names are not encrypted
    QSignalSpy done(window.view.get(), &CSlListView::ExtractDone);
    // Row 0 is the only entry; the extraction still ends with ExtractDone but opens nothing and
    // reports exactly one error naming encryption.
    DoubleClickRow(window, 0);
    QTRY_COMPARE(done.size(), 1);
    QVERIFY(window.opened.isEmpty());
    QCOMPARE(window.errors.size(), 1);
    QVERIFY2(window.errors.first().contains(u"encrypted"_s), qPrintable(window.errors.first()));
}

REGISTER_TEST(tst_ArchiveListing)
#include "tst_ArchiveListing.moc"
