// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwFind.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/RunDriver.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace RunnerTest;

namespace {

// One pair of each kind of difference, entries on one side only, and a sub-folder on both.
const QStringList SOURCE = L({"same.txt=abc", "short.txt=ab", "long.txt=abcd", "diff.txt=abc",
                              "newer.txt=abc@+10", "older.txt=abc@-10", "empty.txt", "srcOnly.txt=s",
                              "srcDir/x.txt=x", "both/inner.txt=1"});
// Eight names sit on both sides, both/inner.txt included, which is the 8 in every expected
// summary; srcOnly.txt, dstOnly.txt and the files inside srcDir and dstDir have no partner and are
// not counted. long.txt holds 4 bytes against 3 and short.txt 2 against 3, diff.txt has the same
// length with other bytes, and newer.txt, older.txt and empty.txt differ only in the @ offset.
const QStringList TARGET = L({"same.txt=abc", "short.txt=abc", "long.txt=abc", "diff.txt=xyz",
                              "newer.txt=abc", "older.txt=abc", "empty.txt@+100", "dstOnly.txt=d",
                              "dstDir/y.txt=y", "both/inner.txt=1"});

} // namespace

class tst_RunnerCompare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settings_data();
    void settings();
    void missingTargetRoot();
    void foldersWithoutSubdirectories();
    void linksCompareByText();
};

void tst_RunnerCompare::settings_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<quint32>("compare");
    QTest::addColumn<QStringList>("report");
    QTest::addColumn<QString>("summary");

    // A one-side folder is written with a leading slash, and one-side entries never raise the
    // mismatch count.
    QTest::newRow("in Source alone") << int(Execute) << CMP_SRC_ALONE
        << L({"<S>", "  < Source > srcOnly.txt", "  < Source > /srcDir"}) << u"8 file(s) compared, no mismatch"_s;
    QTest::newRow("in Target alone") << int(Execute) << CMP_DST_ALONE
        << L({"<T>", "  < Target > dstOnly.txt", "  < Target > /dstDir"}) << u"8 file(s) compared, no mismatch"_s;
    QTest::newRow("Longer or Shorter") << int(Execute) << CMP_SIZE
        << L({"<S>", "  long.txt  <<< Longer >>>", "  short.txt  <<< Shorter >>>"})
        << u"8 file(s) compared, 2 file(s) mismatched"_s;
    QTest::newRow("Mismatch") << int(Execute) << CMP_CONTENT
        << L({"<S>", "  diff.txt  <<< Mismatch >>>"}) << u"8 file(s) compared, 1 file(s) mismatched"_s;
    // empty.txt is reported older because the target's copy carries the larger offset; lines come
    // in name order.
    QTest::newRow("Newer or Older") << int(Execute) << CMP_TIME
        << L({"<S>", "  empty.txt  < older >", "  newer.txt  < newer >", "  older.txt  < older >"})
        << u"8 file(s) compared, 3 file(s) mismatched"_s;
    // The expected lines are those of the Longer or Shorter row and the Mismatch row together, so
    // 3 mismatches.
    QTest::newRow("default: size and content") << int(Execute) << quint32(12)
        << L({"<S>", "  diff.txt  <<< Mismatch >>>", "  long.txt  <<< Longer >>>", "  short.txt  <<< Shorter >>>"})
        << u"8 file(s) compared, 3 file(s) mismatched"_s;
    // In Listing mode only the one-side lines of both sides are written; the size, content and
    // time lines of the Execute rows are absent and nothing counts as a mismatch.
    QTest::newRow("Listing: one-side lines only") << int(Listing) << quint32(0x1F)
        << L({"<S>", "  < Source > srcOnly.txt", "  < Source > /srcDir", "  < Target > dstOnly.txt",
              "  < Target > /dstDir"})
        << u"8 file(s) compared, no mismatch"_s;
}

void tst_RunnerCompare::settings()
{
    QFETCH(int, mode);
    QFETCH(quint32, compare);
    QFETCH(QStringList, report);
    QFETCH(QString, summary);

    Environment env;
    // The row's mask goes on the settings, not on the sheet, and selects which kinds of difference
    // are reported.
    FwSettings().m_nCompare = compare;
    TestTree source;
    TestTree target;
    Build(source, SOURCE);
    Build(target, TARGET);
    // Taken before the run so the checks at the end show that compare, in either mode, writes to
    // neither tree.
    const QStringList sourceBefore = Snapshot(source);
    const QStringList targetBefore = Snapshot(target);

    // With Subdirectories both/ is walked on each side, which brings both/inner.txt into the count
    // of 8.
    CFwInfo sheet = MakeSheet(OP_COMPARE, OPT_SUBDIRS | OPT_HIDDEN, source.Root(), target.Root());
    RecordingWindow window(sheet, RunMode(mode));
    RunDriver(window);

    QStringList expected{u"Compare <S> <-> <T>"_s};
    expected += report;
    expected.append(summary);
    // Normalized gets the real roots only for the recorded lines, turning their paths into the <S>
    // and <T> form the expected lines already use.
    QCOMPARE(Normalized(window.m_lines, source.Root(), target.Root()), Normalized(expected, {}, {}));
    // A note opens the log area.
    QCOMPARE(window.m_showLog.contains(true), summary.contains(u"mismatched"_s));
    QCOMPARE(Snapshot(source), sourceBefore);
    QCOMPARE(Snapshot(target), targetBefore);
    // Compare stamps its time like the other operations; a Listing run leaves the sheet alone.
    QCOMPARE(sheet.m_ftModifiedAfter != 0, mode != Listing);
}

void tst_RunnerCompare::missingTargetRoot()
{
    Environment env;
    FwSettings().m_nCompare = 0x1F;
    TestTree source({u"a.txt=A"_s, u"sub/b.txt=B"_s});
    TestTree target;
    CFwInfo sheet =
        MakeSheet(OP_COMPARE, OPT_SUBDIRS | OPT_HIDDEN, source.Root(), target.Path(u"missing"_s));
    RecordingWindow window(sheet);
    RunDriver(window);
    // Only the header and the summary: with no target root, a.txt and sub/ are not reported as
    // Source-only.
    QCOMPARE(window.m_lines.size(), 2);
    QCOMPARE(window.m_lines.last(), u"0 file(s) compared, no mismatch"_s);
}

// Without Subdirectories the source's folders are not listed, so the target's are not
// reported as missing from the source.
void tst_RunnerCompare::foldersWithoutSubdirectories()
{
    Environment env;
    FwSettings().m_nCompare = CMP_SRC_ALONE | CMP_DST_ALONE;
    TestTree source({u"a.txt=A"_s, u"both/"_s});
    TestTree target({u"a.txt=A"_s, u"both/"_s, u"b.txt=B"_s});
    CFwInfo sheet = MakeSheet(OP_COMPARE, OPT_HIDDEN, source.Root(), target.Root());
    RecordingWindow window(sheet);
    RunDriver(window);
    // b.txt is the only one-side entry reported, and the count of 1 is a.txt; both/ on each side
    // is neither compared nor listed.
    QCOMPARE(Normalized(window.m_lines, source.Root(), target.Root()),
             L({"Compare <S> <-> <T>", "<T>", "  < Target > b.txt", "1 file(s) compared, no mismatch"}));
}

// Links are never read through: the same text is the same link, whatever it points at.
void tst_RunnerCompare::linksCompareByText()
{
    Environment env;
    FwSettings().m_nCompare = CMP_SIZE | CMP_CONTENT;
    TestTree source;
    TestTree target;
    // same points at the same text on both sides, other at different texts, and kind is a link in
    // the source but a plain file holding that same text in the target.
    Build(source, {u"same->docs"_s, u"other->abc1"_s, u"kind->abcd"_s, u"docs/"_s});
    Build(target, {u"same->docs"_s, u"other->abc2"_s, u"kind=abcd"_s, u"docs/"_s});
    CFwInfo sheet = MakeSheet(OP_COMPARE, OPT_HIDDEN, source.Root(), target.Root());
    RecordingWindow window(sheet);
    RunDriver(window);
    QVERIFY(!window.m_bRunError);
    // Three entries are compared, same, other and kind, the docs/ folders not being walked; same
    // matches, kind differs in the kind of entry and other in its link text.
    QCOMPARE(Normalized(window.m_lines, source.Root(), target.Root()),
             L({"Compare <S> <-> <T>", "<S>", "  kind  <<< Mismatch >>>", "  other  <<< Mismatch >>>",
                "3 file(s) compared, 2 file(s) mismatched"}));
}

// Registers the class with the test registry so its slots are run.
REGISTER_TEST(tst_RunnerCompare)
#include "tst_RunnerCompare.moc"
