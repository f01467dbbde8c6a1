// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's start-up pieces that need no window: command line, settings, typed paths,
// the Back/Forward history.
#include "common/platform/ProfileStore.h"
#include "scanlet/shell/BrowsePath.h"
#include "scanlet/shell/BrowserSettings.h"
#include "scanlet/shell/NavigationHistory.h"
#include "scanlet/shell/SlCommandLineInfo.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Each slot is one Qt Test case; a slot with a matching _data slot runs once for every row added
// there, and QFETCH and QTEST read that row's columns by name.
class tst_ShellBasics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandLine_data();
    void commandLine();
    void settingsRoundTrip();
    void pickModeKeepsBrowseFolder();
    void columnsIgnoreWrongOrderLength();
    void cleanPath_data();
    void cleanPath();
    void splitPathAndMask_data();
    void splitPathAndMask();
    void history();
};

// Every row lists the arguments and the fields CSlCommandLineInfo::Parse should leave behind; a
// field with no switch for it keeps its default of an empty string or id 0.
void tst_ShellBasics::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("help"); // h and v: the --help and --version switches seen
    QTest::newRow("none") << QStringList{} << QString() << 0 << QString() << QString() << QString();
    QTest::newRow("pick target") << QStringList{u"-caption:Target"_s, u"-id:2"_s, u"-root:/data/my files"_s}
                                 << u"Target"_s << 2 << u"/data/my files"_s << QString() << QString();
    // Switch names match whatever their case, and a switch may start with "/" as well as "-".
    QTest::newRow("capitals and slash") << QStringList{u"/CAPTION:Source"_s, u"-ID:1"_s, u"/Root:/x"_s}
                                        << u"Source"_s << 1 << u"/x"_s << QString() << QString();
    // The id is read from its leading digits: "abc" has none and gives 0, while "2x" gives 2 in
    // the next row.
    QTest::newRow("id with letters") << QStringList{u"-id:abc"_s} << QString() << 0 << QString() << QString()
                                     << QString();
    QTest::newRow("id leading digits") << QStringList{u"-id:2x"_s} << QString() << 2 << QString() << QString()
                                       << QString();
    // A switch without a colon, or with nothing after it, sets nothing and is not taken for the
    // folder either.
    QTest::newRow("too short") << QStringList{u"-caption"_s, u"-id"_s, u"-root:"_s}
                               << QString() << 0 << QString() << QString() << QString();
    // Paths that begin like a switch name are paths: only "/name:" is a switch.
    QTest::newRow("absolute paths") << QStringList{u"/root"_s, u"/identity/x"_s}
                                    << QString() << 0 << QString() << u"/root"_s << QString();
    // Only the first argument that is not a switch becomes the folder; "/tmp" after "docs" is
    // dropped.
    QTest::newRow("first folder wins") << QStringList{u"docs"_s, u"/tmp"_s}
                                       << QString() << 0 << QString() << u"docs"_s << QString();
    // A URI is stored as given, escapes and all; decoding happens later, in CleanBrowsePath.
    QTest::newRow("URI") << QStringList{u"file:///data/a%20b"_s}
                         << QString() << 0 << QString() << u"file:///data/a%20b"_s << QString();
    // Help and version are matched in their short and long spellings and in any case.
    QTest::newRow("help and version") << QStringList{u"-h"_s, u"--VERSION"_s}
                                      << QString() << 0 << QString() << QString() << u"hv"_s;
    QTest::newRow("long help, short version") << QStringList{u"--help"_s, u"-V"_s}
                                              << QString() << 0 << QString() << QString() << u"hv"_s;
}

// QTEST compares each parsed field with the column of that name, and the help column's letters
// turn into the two expected flags.
void tst_ShellBasics::commandLine()
{
    QFETCH(QStringList, args);
    CSlCommandLineInfo info;
    info.Parse(args);
    QTEST(info.m_strCaption, "caption");
    QTEST(info.m_nId, "id");
    QTEST(info.m_strRoot, "root");
    QTEST(info.m_strFolder, "folder");
    QFETCH(QString, help);
    QCOMPARE(info.m_bHelp, help.contains(u'h'));
    QCOMPARE(info.m_bVersion, help.contains(u'v'));
}

// Round-trips the settings through an INI file in a temporary folder, first reading hand-written
// values and then reading back what Save wrote.
void tst_ShellBasics::settingsRoundTrip()
{
    QTemporaryDir dir;
    auto store = CSettingsProfileStore::OpenIniFile(dir.filePath(u"s.ini"_s));
    store->WriteInt(u"Settings"_s, u"HistoryCount"_s, 7);
    store->WriteInt(u"History"_s, u"BrowseCount"_s, 5);
    // Browse2 is written empty, so loading skips it and keeps four of the five counted entries.
    for (int i = 1; i <= 5; ++i)
        store->WriteString(u"History"_s, u"Browse%1"_s.arg(i), i == 2 ? QString() : u"/p%1"_s.arg(i));

    BrowserSettings settings;
    settings.Load(*store);
    settings.LoadPlacement(*store);
    // The copy taken right after loading is what Save gets as its second argument, next to the
    // edited settings.
    BrowserSettings stored = settings;
    QCOMPARE(settings.m_nHistoryCount, 7);
    QCOMPARE(settings.m_aBrowse, (QStringList{u"/p1"_s, u"/p3"_s, u"/p4"_s, u"/p5"_s}));
    // No Frame section exists yet, so the placement falls back to split 200, bar state 3 and an
    // empty window rectangle.
    QCOMPARE(settings.m_nSplitPos, 200);
    QCOMPARE(settings.m_nBarState, 3);
    QVERIFY(settings.m_rcWindow.isEmpty());

    // The id picks the section that placement is written to: with id 1 the rectangle lands in
    // "Frame1", and "Frame0" is never created.
    settings.m_nId = 1;
    settings.m_rcWindow = QRect(10, 20, 300, 200);
    settings.m_nSplitPos = 150;
    settings.m_nBarState = 2;
    settings.m_aBrowse = {u"/a"_s, u"/b"_s, u"/c"_s};
    settings.m_anColumnWidth[3] = 99;
    settings.m_anColumnOrder[4] = {2, 1, 0, 3, 4, 5, 6, 7};
    // The stored copy gets the same id, and its placement is read for that id, before it is handed
    // to Save.
    stored.m_nId = 1;
    stored.LoadPlacement(*store);
    settings.Save(*store, stored);
    QCOMPARE(store->GetInt(u"Frame1"_s, u"Width"_s, 0), 300);
    QCOMPARE(store->GetInt(u"Frame1"_s, u"Height"_s, 0), 200);
    QVERIFY(!store->Contains(u"Frame0"_s, u"XPos"_s));
    // A shorter list leaves the old values behind; reading takes only the counted ones.
    QCOMPARE(store->GetString(u"History"_s, u"Browse5"_s), u"/p5"_s);

    BrowserSettings again;
    again.Load(*store);
    again.m_nId = 1;
    again.LoadPlacement(*store);
    QCOMPARE(again.m_aBrowse, settings.m_aBrowse);
    QCOMPARE(again.m_rcWindow, QRect(10, 20, 300, 200));
    QCOMPARE(again.m_nSplitPos, 150);
    QCOMPARE(again.m_nBarState, 2);
    QCOMPARE(again.m_anColumnWidth, settings.m_anColumnWidth);
    QCOMPARE(again.m_anColumnOrder, settings.m_anColumnOrder);
    // Each value takes four bytes, as the width blob in columnsIgnoreWrongOrderLength shows. So 56
    // bytes hold 14 widths, and 160 bytes hold 40 order entries, which is five orders of the eight
    // entries set at m_anColumnOrder[4].
    QCOMPARE(store->GetBinary(u"Settings"_s, u"ColumnWidth"_s).size(), 56);
    QCOMPARE(store->GetBinary(u"Settings"_s, u"ColumnOrder"_s).size(), 160);
}

// With a nonzero id, Save leaves the stored BrowseFolder alone. Only with id 0 does the edited
// folder replace it.
void tst_ShellBasics::pickModeKeepsBrowseFolder()
{
    QTemporaryDir dir;
    auto store = CSettingsProfileStore::OpenIniFile(dir.filePath(u"s.ini"_s));
    store->WriteString(u"Settings"_s, u"BrowseFolder"_s, u"/home/me"_s);
    BrowserSettings settings;
    settings.Load(*store);
    BrowserSettings stored = settings;
    settings.m_nId = 2;
    settings.m_strBrowseFolder = u"/picked/elsewhere"_s;
    settings.Save(*store, stored);
    QCOMPARE(store->GetString(u"Settings"_s, u"BrowseFolder"_s), u"/home/me"_s);
    settings.m_nId = 0;
    settings.Save(*store, stored);
    QCOMPARE(store->GetString(u"Settings"_s, u"BrowseFolder"_s), u"/picked/elsewhere"_s);
}

// Loads columns from blobs that are too short. Widths are read four bytes at a time, so 8 bytes
// give widths 0 and 1 (7 and 8) and the rest keep their defaults. The 40-byte order blob does not
// have the full length, so every order stays at its default.
void tst_ShellBasics::columnsIgnoreWrongOrderLength()
{
    QTemporaryDir dir;
    auto store = CSettingsProfileStore::OpenIniFile(dir.filePath(u"s.ini"_s));
    // Widths are taken as far as they go; an order of the wrong length is ignored entirely.
    store->WriteBinary(u"Settings"_s, u"ColumnWidth"_s, QByteArray("\x07\0\0\0\x08\0\0\0", 8));
    store->WriteBinary(u"Settings"_s, u"ColumnOrder"_s, QByteArray(40, '\x01'));
    CListSettings settings;
    settings.LoadColumns(*store);
    QCOMPARE(settings.m_anColumnWidth[0], 7);
    QCOMPARE(settings.m_anColumnWidth[1], 8);
    QCOMPARE(settings.m_anColumnWidth[2], CListSettings::DefaultColumnWidths()[2]);
    QCOMPARE(settings.m_anColumnOrder, CListSettings::DefaultColumnOrders());
}

// Each row gives the typed text, the base folder for relative text and the expected absolute path;
// an empty expected value means the text is rejected.
void tst_ShellBasics::cleanPath_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");
    const QString home = QDir::homePath();
    QTest::newRow("trailing slashes") << u"/usr/share//"_s << QString() << u"/usr/share"_s;
    QTest::newRow("dot dot") << u"/usr/share/../lib/./x"_s << QString() << u"/usr/lib/x"_s;
    QTest::newRow("tilde") << u"~"_s << QString() << home;
    QTest::newRow("tilde slash") << u"~/Documents/"_s << QString() << home + u"/Documents"_s;
    // A relative path is joined to the base: "sub/dir" with "/data" gives "/data/sub/dir".
    QTest::newRow("relative") << u"sub/dir"_s << u"/data"_s << u"/data/sub/dir"_s;
    QTest::newRow("root") << u"///"_s << QString() << u"/"_s;
    // Text that is only blanks gives an empty result, whatever the base.
    QTest::newRow("empty") << u"  "_s << u"/data"_s << QString();
    // A file URI is decoded to a local path with its trailing slash removed, and the base is not
    // used.
    QTest::newRow("file URI") << u"file:///data/my%20files/"_s << u"/x"_s << u"/data/my files"_s;
    QTest::newRow("file URI, localhost") << u"file://localhost/data/%5Ba%5D"_s << QString() << u"/data/[a]"_s;
    QTest::newRow("file URI, UTF-8 escapes") << u"file:///tmp/%E6%97%A5%E6%9C%AC"_s << QString() << u"/tmp/日本"_s;
}

void tst_ShellBasics::cleanPath()
{
    QFETCH(QString, text);
    QFETCH(QString, base);
    QTEST(CleanBrowsePath(text, base), "expected");
}

// Each row gives the typed text and the expected folder and mask, where an empty value means that
// part is absent.
void tst_ShellBasics::splitPathAndMask_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("mask");
    QTest::newRow("folder and pattern") << u"/data/*.txt"_s << u"/data"_s << u"*.txt"_s;
    QTest::newRow("root and pattern") << u"/*.log"_s << u"/"_s << u"*.log"_s;
    // Text without a slash is all mask and has no folder, whether or not it contains a wildcard.
    QTest::newRow("pattern alone") << u"*.jpg"_s << QString() << u"*.jpg"_s;
    QTest::newRow("word alone") << u"report"_s << QString() << u"report"_s;
    // A missing last part with no extension is kept as the folder; with an extension, as in the
    // next row, it is split off as the mask.
    QTest::newRow("missing folder") << u"/no/such/folder"_s << u"/no/such/folder"_s << QString();
    QTest::newRow("missing name with extension") << u"/no/such/file.txt"_s << u"/no/such"_s << u"file.txt"_s;
}

void tst_ShellBasics::splitPathAndMask()
{
    QFETCH(QString, text);
    const PathAndMask result = SplitPathAndMask(text);
    QTEST(result.strFolder, "folder");
    QTEST(result.strMask, "mask");
}

// Adding the path that is already current changes nothing, so the list holds /a, /b and /c. Back
// and Forward return the path to move to, and adding that same path on arrival does not add an
// entry.
void tst_ShellBasics::history()
{
    CNavigationHistory history;
    QVERIFY(!history.CanGoBack());
    history.Add(u"/a"_s);
    history.Add(u"/a"_s); // the current entry again adds nothing
    history.Add(u"/b"_s);
    history.Add(u"/c"_s);
    QCOMPARE(history.Paths().size(), 3);

    QCOMPARE(history.Back(), u"/b"_s);
    history.Add(u"/b"_s); // the arrival of a move is not recorded
    QCOMPARE(history.Back(), u"/a"_s);
    history.Add(u"/a"_s);
    QVERIFY(history.CanGoForward());
    QCOMPARE(history.Forward(), u"/b"_s);
    history.Add(u"/b"_s);

    // Opening a new folder after Back drops every forward entry.
    history.Add(u"/d"_s);
    // /c was the forward entry when /d was added, so it is gone.
    QCOMPARE(history.Paths(), (QStringList{u"/a"_s, u"/b"_s, u"/d"_s}));
    QVERIFY(!history.CanGoForward());
    // Paths are case-sensitive: /D is another folder.
    history.Add(u"/D"_s);
    // Position counts from 0: /D is the fourth entry of /a, /b, /d, /D, so the position is 3.
    QCOMPARE(history.Position(), 3);
}

REGISTER_TEST(tst_ShellBasics)
#include "tst_ShellBasics.moc"
