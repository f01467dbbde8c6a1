// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwFind.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace RunnerTest;

// Data-driven Qt tests of CFwFind's mask parsing and matching, file time comparison and entry
// filtering; every test builds its own Environment, CFwInfo sheet, RecordingWindow and CFwFind,
// then reads the runner's members or calls its methods directly.
class tst_Masks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void match_data();
    void match();
    void compareTimes_data();
    void compareTimes();
    void acceptEntry_data();
    void acceptEntry();
};

void tst_Masks::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("include");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("dirs");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<quint32>("flags");

    // A bare extension gains a leading star, so ".txt" becomes "*.txt", while "*.doc" is kept as
    // written; only file masks were given, so the only flag is MF_INCL_FILES.
    QTest::newRow("extension alone gets a star")
        << u".txt *.doc"_s << true << QStringList{u"*.txt"_s, u"*.doc"_s} << QStringList() << QStringList()
        << MF_INCL_FILES;
    // Double quotes make "my file.doc" one token with its blank; include is false, so both names
    // land in the exclude file list and the flag is MF_EXCL_FILES.
    QTest::newRow("quoted token keeps its blank")
        << u"\"my file.doc\" a.txt"_s << false << QStringList{u"my file.doc"_s, u"a.txt"_s} << QStringList()
        << QStringList() << MF_EXCL_FILES;
    // A trailing backslash or slash marks a folder mask and is stripped: "tmp\" gives "tmp" and
    // "cache/" gives "cache".
    QTest::newRow("folder masks end in a separator")
        << u"tmp\\ cache/"_s << false << QStringList() << QStringList{u"tmp"_s, u"cache"_s} << QStringList()
        << MF_EXCL_DIRS;
    // A leading separator marks a sub-path; backslashes become slashes and the outer separators
    // are dropped, so "\docs\" gives "docs", and the same path given twice is kept twice.
    QTest::newRow("sub-paths with either separator mean the same")
        << u"\\docs\\sub /docs/sub \\docs\\"_s << true << QStringList()
        << QStringList() << QStringList{u"docs/sub"_s, u"docs/sub"_s, u"docs"_s} << MF_INCL_PATHS;
    // "\..\etc" and "/a/../../x" both climb above the source root and are dropped, while "/ok"
    // stays.
    QTest::newRow("a sub-path leaving the source is dropped")
        << u"\\..\\etc /a/../../x /ok"_s << true << QStringList() << QStringList() << QStringList{u"ok"_s}
        << MF_INCL_PATHS;
    // A lone separator on the exclude side adds no mask and only sets MF_SKIP_ROOT_FILES.
    QTest::newRow("exclude \\ alone skips the root's files")
        << u"\\"_s << false << QStringList() << QStringList() << QStringList() << MF_SKIP_ROOT_FILES;
    QTest::newRow("include \\ alone adds nothing")
        << u"\\"_s << true << QStringList() << QStringList() << QStringList() << quint32(0);
    // After "a.txt" comes the empty quoted token "", which ends parsing, so "unclosed" and "b.txt"
    // are never read.
    QTest::newRow("parsing stops at the first empty token")
        << u"a.txt \"\"\"unclosed b.txt"_s << true << QStringList{u"a.txt"_s} << QStringList() << QStringList()
        << MF_INCL_FILES;
}

void tst_Masks::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, include);
    QFETCH(QStringList, files);
    QFETCH(QStringList, dirs);
    QFETCH(QStringList, paths);
    QFETCH(quint32, flags);

    Environment env;
    CFwInfo sheet;
    RecordingWindow window(sheet);
    CFwFind runner(window);
    runner.ParseMasks(text, include);
    // The side that was parsed is chosen by include, so one table serves both sides.
    QCOMPARE(include ? runner.m_aInclFiles : runner.m_aExclFiles, files);
    QCOMPARE(include ? runner.m_aInclDirs : runner.m_aExclDirs, dirs);
    QCOMPARE(include ? runner.m_aInclPaths : runner.m_aExclPaths, paths);
    // Only the other side's file list is checked to stay empty.
    QCOMPARE(include ? runner.m_aExclFiles : runner.m_aInclFiles, QStringList());
    QCOMPARE(runner.m_nMaskFlags, flags);
}

void tst_Masks::match_data()
{
    QTest::addColumn<QString>("include");
    QTest::addColumn<QString>("exclude");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("kind");
    QTest::addColumn<bool>("expected");

    // The kind column reuses the MF_INCL_* values to say whether the name is tested as a file, a
    // folder or a sub-path.
    const quint32 files = MF_INCL_FILES;
    const quint32 dirs = MF_INCL_DIRS;
    const quint32 paths = MF_INCL_PATHS;
    QTest::newRow("no masks") << QString() << QString() << u"a.txt"_s << files << true;
    // "*" matches only names without a dot and "*.*" only names with one, as the next three rows
    // show with "Makefile" and "a.txt".
    QTest::newRow("* takes names without extension") << u"*"_s << QString() << u"Makefile"_s << files << true;
    QTest::newRow("* leaves names with one") << u"*"_s << QString() << u"a.txt"_s << files << false;
    QTest::newRow("*.* takes names with an extension") << u"*.*"_s << QString() << u"a.txt"_s << files << true;
    QTest::newRow("*.* leaves names without") << u"*.*"_s << QString() << u"Makefile"_s << files << false;
    QTest::newRow("case is ignored") << u"*.TXT"_s << QString() << u"a.txt"_s << files << true;
    QTest::newRow("exclude wins over include") << u"*.txt"_s << u"secret.*"_s << u"secret.txt"_s << files << false;
    QTest::newRow("folder mask") << QString() << u"tmp\\"_s << u"tmp"_s << dirs << false;
    QTest::newRow("folder mask, other folder") << QString() << u"tmp\\"_s << u"temp"_s << dirs << true;
    QTest::newRow("include folder mask") << u"src\\ lib\\"_s << QString() << u"lib"_s << dirs << true;
    QTest::newRow("excluded sub-path") << QString() << u"\\docs\\old"_s << u"docs/old"_s << paths << false;
    // An excluded sub-path also excludes what lies below it: "\docs" rejects "docs/sub".
    QTest::newRow("excluded sub-path covers what is below")
        << QString() << u"\\docs"_s << u"docs/sub"_s << paths << false;
    // Matching stops at a separator: excluding "docs/old" still lets "docs/older" through.
    QTest::newRow("excluded sub-path leaves its siblings")
        << QString() << u"\\docs\\old"_s << u"docs/older"_s << paths << true;
    // MatchMasks does not reject a path for missing an included sub-path: "other" passes although
    // only "\docs" is included.
    QTest::newRow("included sub-paths are no filter") << u"\\docs"_s << QString() << u"other"_s << paths << true;
}

void tst_Masks::match()
{
    QFETCH(QString, include);
    QFETCH(QString, exclude);
    QFETCH(QString, name);
    QFETCH(quint32, kind);
    QFETCH(bool, expected);

    Environment env;
    CFwInfo sheet;
    RecordingWindow window(sheet);
    CFwFind runner(window);
    // Both sides are parsed into the same runner; an empty string adds no mask.
    runner.ParseMasks(include, true);
    runner.ParseMasks(exclude, false);
    QCOMPARE(runner.MatchMasks(name, kind), expected);
}

void tst_Masks::compareTimes_data()
{
    QTest::addColumn<bool>("round");
    // 20000000 units are 2 s, the step the rounded rows test.
    QTest::addColumn<qint64>("difference"); // 100-ns units, a - b
    QTest::addColumn<int>("expected");

    QTest::newRow("equal") << true << qint64(0) << 0;
    QTest::newRow("1.9 s newer, rounded") << true << qint64(19000000) << 0;
    QTest::newRow("1.9 s older, rounded") << true << qint64(-19000000) << 0;
    // With rounding, differences under 2 s compare equal (1.9 s gives 0), and 2 s either way gives
    // +1 or -1.
    QTest::newRow("2 s newer, rounded") << true << qint64(20000000) << 1;
    QTest::newRow("2 s older, rounded") << true << qint64(-20000000) << -1;
    // Without rounding a single 100-ns unit already orders the two times.
    QTest::newRow("100 ns newer, exact") << false << qint64(1) << 1;
    QTest::newRow("1.9 s older, exact") << false << qint64(-19000000) << -1;
}

void tst_Masks::compareTimes()
{
    QFETCH(bool, round);
    QFETCH(qint64, difference);
    QFETCH(int, expected);

    Environment env;
    // The rounding setting is set before the runner is built.
    FwSettings().m_nRoundFileTime = round;
    CFwInfo sheet;
    RecordingWindow window(sheet);
    CFwFind runner(window);
    const quint64 b = FileTimeOf(T0);
    // The offset is added as a signed value so negative differences work, then cast back to the
    // unsigned file time.
    QCOMPARE(runner.CompareTimes(quint64(qint64(b) + difference), b), expected);
    // Swapping the arguments must negate the result, so both orders are checked.
    QCOMPARE(runner.CompareTimes(b, quint64(qint64(b) + difference)), -expected);
}

void tst_Masks::acceptEntry_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<quint32>("options");
    QTest::addColumn<QString>("include");
    QTest::addColumn<quint32>("attributes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint64>("size");
    QTest::addColumn<bool>("expected");

    const quint32 bySize = OPT_BY_SIZE;
    const quint32 dir = FILE_ATTRIBUTE_DIRECTORY;
    const quint32 hidden = FILE_ATTRIBUTE_HIDDEN;
    const quint32 link = FILE_ATTRIBUTE_REPARSE_POINT;
    // acceptEntry sets the size rule to "smaller than 1 KB", so 1023 bytes passes and 1024 bytes
    // does not: the limit itself is excluded.
    QTest::newRow("smaller than 1 KB: 1023 bytes") << int(OP_COPY) << bySize << QString() << 0u << u"a"_s << quint64(1023) << true;
    QTest::newRow("smaller than 1 KB: 1024 bytes") << int(OP_COPY) << bySize << QString() << 0u << u"a"_s << quint64(1024) << false;
    // A folder of 4096 bytes still passes, because the size rule is not applied to folders.
    QTest::newRow("folders pass the size rule") << int(OP_COPY) << bySize << QString() << dir << u"d"_s << quint64(4096) << true;
    // A folder that is also a reparse point is treated as a file, so its 4096 bytes fail the size
    // rule.
    QTest::newRow("a link to a folder is filtered like a file")
        << int(OP_COPY) << bySize << QString() << (dir | link) << u"l"_s << quint64(4096) << false;
    // Without OPT_HIDDEN a hidden entry is rejected even when its name matches the include mask.
    QTest::newRow("hidden file, whatever the masks") << int(OP_COPY) << quint32(OPT_INCLUDE) << u"*.txt"_s << hidden << u".a.txt"_s << quint64(1) << false;
    QTest::newRow("hidden folder") << int(OP_COPY) << 0u << QString() << (dir | hidden) << u".d"_s << quint64(0) << false;
    QTest::newRow("hidden file with Hidden Files") << int(OP_COPY) << quint32(OPT_HIDDEN) << QString() << hidden << u".a"_s << quint64(1) << true;
    QTest::newRow("file mask") << int(OP_COPY) << quint32(OPT_INCLUDE) << u"*.txt"_s << 0u << u"a.doc"_s << quint64(1) << false;
    // For Sync the same name that Copy rejects is accepted, because Sync applies its masks after
    // pairing.
    QTest::newRow("Sync masks come after pairing") << int(OP_SYNC) << quint32(OPT_INCLUDE) << u"*.txt"_s << 0u << u"a.doc"_s << quint64(1) << true;
}

void tst_Masks::acceptEntry()
{
    QFETCH(int, op);
    QFETCH(quint32, options);
    QFETCH(QString, include);
    QFETCH(quint32, attributes);
    QFETCH(QString, name);
    QFETCH(quint64, size);
    QFETCH(bool, expected);

    Environment env;
    CFwInfo sheet;
    sheet.m_nOpMode = op;
    sheet.m_nOptions = options;
    sheet.m_strInclude = include;
    // The 1 KB "smaller" size rule is set in every row; only rows with OPT_BY_SIZE are meant to
    // test it.
    sheet.m_nBySize = 1;
    sheet.m_nBySizeMode = BYSIZE_KB | BYSIZE_SMALLER;
    // Neither root exists, yet Prepare must still succeed.
    sheet.m_strSrcPath = u"/nonexistent-source"_s;
    sheet.m_strDstPath = u"/nonexistent-target"_s;
    RecordingWindow window(sheet);
    CFwFind runner(window);
    // Prepare turns the sheet into the runner's state; AcceptEntry is only called after it
    // succeeds.
    QVERIFY(runner.Prepare());
    CFindData entry;
    entry.SetName(name);
    entry.m_dwAttributes = attributes;
    entry.m_nFileSize = size;
    QCOMPARE(runner.AcceptEntry(entry), expected);
}

// Registers the class with the suite's registry; the moc include supplies the Q_OBJECT code for a
// class defined in a .cpp file.
REGISTER_TEST(tst_Masks)
#include "tst_Masks.moc"
