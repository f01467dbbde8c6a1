// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/CommandLine.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Qt Test calls parse once for each row added in parse_data, and QFETCH hands that row's columns
// to it by name.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
};

void tst_CommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("switches"); // the switches set, as letters: b c h m v
    // The arguments the parser sets aside in m_aUnknownFlags, in the order they were given; none
    // of them may also turn up as a label.
    QTest::addColumn<QStringList>("unknown");

    // Plain words become labels in the order given, and a label named twice is kept twice rather
    // than merged.
    QTest::newRow("labels in order, repeats kept")
        << QStringList{u"Daily"_s, u"photos"_s, u"Daily"_s} << QStringList{u"Daily"_s, u"photos"_s, u"Daily"_s}
        << QString() << QStringList();
    QTest::newRow("-backup") << QStringList{u"-backup"_s} << QStringList() << u"b"_s << QStringList();
    // A switch may start with '-', '--' or '/', and its word is matched in any case, as the rows
    // below show as well.
    QTest::newRow("/BACKUP in any case") << QStringList{u"/BACKUP"_s} << QStringList() << u"b"_s << QStringList();
    QTest::newRow("--Backup with a label")
        << QStringList{u"Daily"_s, u"--Backup"_s} << QStringList{u"Daily"_s} << u"b"_s << QStringList();
    QTest::newRow("-console before a label")
        << QStringList{u"-console"_s, u"Daily"_s} << QStringList{u"Daily"_s} << u"c"_s << QStringList();
    QTest::newRow("--help") << QStringList{u"--help"_s} << QStringList() << u"h"_s << QStringList();
    QTest::newRow("/Help") << QStringList{u"/Help"_s} << QStringList() << u"h"_s << QStringList();
    // The window program's own switch: known to the parser, so the console path does not warn.
    QTest::newRow("minimized in every form")
        << QStringList{u"-minimized"_s, u"Daily"_s, u"--MINIMIZED"_s, u"/Minimized"_s} << QStringList{u"Daily"_s}
        << u"m"_s << QStringList();
    QTest::newRow("-version") << QStringList{u"-version"_s} << QStringList() << u"v"_s << QStringList();
    // The single letters -h and -V stand for help and version, so this row expects both flags set.
    QTest::newRow("-h and -V") << QStringList{u"-h"_s, u"-V"_s} << QStringList() << u"hv"_s << QStringList();
    // Only the single letters: a longer word that starts like them is no switch of ours.
    QTest::newRow("-hv is unknown") << QStringList{u"-hv"_s, u"--he"_s} << QStringList() << QString()
                                    << QStringList{u"-hv"_s, u"--he"_s};
    // '/' and '-' are the same: an unknown word after either is set aside, never a label.
    QTest::newRow("unknown slash switches are set aside")
        << QStringList{u"/x"_s, u"Daily"_s, u"/home/me/docs"_s, u"/backup/"_s, u"/"_s}
        << QStringList{u"Daily"_s} << QString()
        << QStringList{u"/x"_s, u"/home/me/docs"_s, u"/backup/"_s, u"/"_s};
    // A lone '-' and an unknown '--' word are set aside just as the slash forms are.
    QTest::newRow("unknown dash switches are set aside")
        << QStringList{u"-x"_s, u"Daily"_s, u"--verbose"_s, u"-"_s} << QStringList{u"Daily"_s} << QString()
        << QStringList{u"-x"_s, u"--verbose"_s, u"-"_s};
    // All five switches in one call set all five flags and leave no label.
    QTest::newRow("all switches at once")
        << QStringList{u"-CONSOLE"_s, u"/version"_s, u"--help"_s, u"/backup"_s, u"-minimized"_s} << QStringList()
        << u"bchmv"_s << QStringList();
}

void tst_CommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, labels);
    QFETCH(QString, switches);
    QFETCH(QStringList, unknown);

    // A fresh parser for each row, so no flag from an earlier row can carry over.
    CFwCommandLineInfo info;
    info.ParseCommandLine(arguments);
    QCOMPARE(info.m_aLabels, labels);
    QCOMPARE(info.m_aUnknownFlags, unknown);
    // Each flag is checked against its letter in the row's switches; for "hv", help and version
    // must be true and backup, console and minimized false.
    QCOMPARE(info.m_bBackup, switches.contains(u'b'));
    QCOMPARE(info.m_bConsole, switches.contains(u'c'));
    QCOMPARE(info.m_bHelp, switches.contains(u'h'));
    QCOMPARE(info.m_bMinimized, switches.contains(u'm'));
    QCOMPARE(info.m_bVersion, switches.contains(u'v'));
    // Only backup or at least one label asks for runs: "--help" alone gives false, "-console
    // Daily" gives true through its label.
    QCOMPARE(info.WantsRuns(), info.m_bBackup || !labels.isEmpty());
}

REGISTER_TEST(tst_CommandLine)
#include "tst_CommandLine.moc"
