// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CommonStrings.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/RunDriver.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace RunnerTest;

class tst_RunnerSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failedRemovalIsNeitherReportedNorCounted();
    void filteredTwinsAreKept_data();
    void filteredTwinsAreKept();
    void removalsAloneStillRun();
    void massRemovalNeedsConsent_data();
    void massRemovalNeedsConsent();
    void massRemovalWithoutCountingPassNeedsConsent_data() { massRemovalNeedsConsent_data(); }
    void massRemovalWithoutCountingPassNeedsConsent();
    void removalsAfterTheWalkKeepFolderTimes();

private:
    void CheckMassRemoval(bool countingPass);
};

// A read-only target-only file whose removal the user declines stays, without a line.
void tst_RunnerSync::failedRemovalIsNeitherReportedNorCounted()
{
    Environment env;
    TestTree source({u"empty/"_s});
    TestTree target({u"ro.txt=R"_s, u"gone.txt=G"_s});
    target.SetMode(u"ro.txt"_s, 0444);
    CFwInfo sheet = MakeSheet(OP_SYNC, OPT_HIDDEN, source.Root(), target.Root());
    env.m_prompt.Queue(IDNO);
    RecordingWindow window(sheet);
    RunDriver(window);

    QCOMPARE(env.m_prompt.m_calls.size(), 1);
    QCOMPARE(env.m_prompt.m_calls[0].message,
             u"'%1' is write-protected. Make it writable and go on?"_s.arg(target.Path(u"ro.txt"_s)));
    QCOMPARE(target.List(), QStringList{u"ro.txt"_s});
    // Removal lines without a source line are headed by the target folder.
    QCOMPARE(Normalized(window.m_lines, source.Root(), target.Root()),
             (QStringList{u"Sync <S> --> <T>"_s, u"<T>"_s, u"  gone.txt ... Removed"_s,
                          u"0 file(s), 0KByte, 1 file(s) Removed"_s}));
}

void tst_RunnerSync::filteredTwinsAreKept_data()
{
    QTest::addColumn<quint32>("options");
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QStringList>("src");
    QTest::addColumn<QStringList>("dst");
    QTest::addColumn<QStringList>("dstAfter");
    QTest::addColumn<QStringList>("report");

    // In each row: a target file and folder whose source twins the rule drops stay; a
    // target-only file goes; a target-only folder loses only what passes the rule, and stays
    // (without a "Removed" line) when something is left in it.
    QTest::newRow("hidden")
        << quint32(OPT_SUBDIRS) << QString()
        << L({".h=1", ".hd/x=1", "a.txt=A"})
        << L({".h=old", ".hd/x=old", "gone.txt=G", "only/.hidden=h", "only/v.txt=V"})
        << L({".h=old", ".hd/", ".hd/x=old", "a.txt=A", "only/", "only/.hidden=h"})
        << L({"<S>", "  a.txt", "  gone.txt ... Removed"});
    QTest::newRow("Modified After")
        << quint32(OPT_SUBDIRS | OPT_HIDDEN) << u"after=0"_s
        << L({"old.txt=s@-100", "new.txt=N@+10"})
        << L({"old.txt=t", "gone.txt=G", "only/old.bin=o@-100", "only/new.bin=n@+100"})
        << L({"new.txt=N", "old.txt=t", "only/", "only/old.bin=o"})
        << L({"<S>", "  new.txt", "  gone.txt ... Removed"});
    QTest::newRow("By Size smaller than 1 KB")
        << quint32(OPT_SUBDIRS | OPT_HIDDEN) << u"size=1 mode=12"_s
        << L({"big.bin#2000", "s.txt=S"})
        << L({"big.bin#3000", "gone.txt=G", "only/small.bin#10", "only/large.bin#5000"})
        << L({"big.bin#3000", "only/", "only/large.bin#5000", "s.txt=S"})
        << L({"<S>", "  s.txt", "  gone.txt ... Removed"});
}

void tst_RunnerSync::filteredTwinsAreKept()
{
    QFETCH(quint32, options);
    QFETCH(QString, filters);
    QFETCH(QStringList, src);
    QFETCH(QStringList, dst);
    QFETCH(QStringList, dstAfter);
    QFETCH(QStringList, report);

    Environment env;
    TestTree source;
    TestTree target;
    Build(source, src);
    Build(target, dst);
    CFwInfo sheet = MakeSheet(OP_SYNC, options, source.Root(), target.Root());
    ApplyFilters(sheet, filters);
    RecordingWindow window(sheet);
    RunDriver(window);

    QCOMPARE(Snapshot(target), dstAfter);
    QStringList expected{u"Sync <S> --> <T>"_s};
    expected += report;
    expected.append(u"1 file(s), 1KByte, 2 file(s) Removed"_s);
    QCOMPARE(Normalized(window.m_lines, source.Root(), target.Root()), Normalized(expected, {}, {}));
}

// The counting pass finds no bytes to copy but target-only entries: the main pass runs.
void tst_RunnerSync::removalsAloneStillRun()
{
    Environment env;
    TestTree source({u"same.txt=S"_s});
    TestTree target({u"same.txt=S"_s, u"gone.txt=G"_s});
    CFwInfo sheet = MakeSheet(OP_SYNC, OPT_SUBDIRS | OPT_HIDDEN, source.Root(), target.Root());
    RecordingWindow window(sheet);
    RunDriver(window);

    QCOMPARE(window.m_calculating, (QList<bool>{true, false}));
    QCOMPARE(window.m_beginProgress, QList<bool>{true});
    QCOMPARE(target.List(), QStringList{u"same.txt"_s});
    QCOMPARE(window.m_lines.last(), u"0 file(s), 0KByte, 1 file(s) Removed"_s);
}

void tst_RunnerSync::massRemovalNeedsConsent_data()
{
    QTest::addColumn<int>("kept");        // files in both trees
    QTest::addColumn<int>("extra");       // target-only files
    QTest::addColumn<bool>("inFolder");   // the target-only files sit in a target-only folder
    QTest::addColumn<int>("guard");       // the setting
    QTest::addColumn<int>("answer");      // 0: no question expected
    QTest::addColumn<bool>("removed");

    QTest::newRow("empty source, No") << 0 << 3 << false << 50 << int(IDNO) << false;
    QTest::newRow("empty source, Yes") << 0 << 3 << false << 50 << int(IDYES) << true;
    QTest::newRow("empty source, guard off") << 0 << 3 << false << 0 << 0 << true;
    QTest::newRow("most of the target") << 60 << 150 << false << 50 << int(IDNO) << false;
    QTest::newRow("most of it inside one folder") << 60 << 150 << true << 50 << int(IDNO) << false;
    QTest::newRow("less than half") << 200 << 150 << false << 50 << 0 << true;
    QTest::newRow("fewer than 100 files") << 1 << 99 << false << 50 << 0 << true;
    QTest::newRow("a stricter setting") << 200 << 150 << false << 30 << int(IDNO) << false;
}

// A Sync from an empty mount point, or one that would remove most of the mirror, asks first.
void tst_RunnerSync::massRemovalNeedsConsent()
{
    CheckMassRemoval(true);
}

// From the command line nobody watches a progress bar: the run counts as it goes, and the
// question comes before the first removal all the same.
void tst_RunnerSync::massRemovalWithoutCountingPassNeedsConsent()
{
    CheckMassRemoval(false);
}

void tst_RunnerSync::CheckMassRemoval(bool countingPass)
{
    QFETCH(int, kept);
    QFETCH(int, extra);
    QFETCH(bool, inFolder);
    QFETCH(int, guard);
    QFETCH(int, answer);
    QFETCH(bool, removed);

    Environment env;
    FwSettings().m_nSyncGuard = quint32(guard);
    FwSettings().m_nNoCalcTotal = countingPass ? 0 : 1;
    TestTree source;
    TestTree target;
    for (int i = 0; i < kept; ++i) {
        source.MakeFile(u"k%1"_s.arg(i), "k");
        target.MakeFile(u"k%1"_s.arg(i), "k");
        target.SetTimes(u"k%1"_s.arg(i), T0 + 100); // nothing to copy
        source.SetTimes(u"k%1"_s.arg(i), T0);
    }
    for (int i = 0; i < extra; ++i)
        target.MakeFile((inFolder ? u"old/x%1"_s : u"x%1"_s).arg(i), "x");
    if (answer)
        env.m_prompt.Queue(answer);

    CFwInfo sheet = MakeSheet(OP_SYNC, OPT_SUBDIRS | OPT_HIDDEN, source.Root(), target.Root());
    RecordingWindow window(sheet);
    RunDriver(window);

    QCOMPARE(env.m_prompt.m_calls.size(), answer ? 1 : 0);
    if (answer)
        QVERIFY(env.m_prompt.m_calls[0].message.contains(u"%1 of the %2 file(s)"_s.arg(extra).arg(kept + extra)));
    QCOMPARE(target.List().size(), removed ? kept : kept + (inFolder ? 1 : extra));
    QCOMPARE(window.m_bRunError, !removed);
    QCOMPARE(window.m_lines.join(u'\n').contains(u"*** Nothing removed"_s), !removed);
    QCOMPARE(window.m_calculating.isEmpty(), !countingPass);
}

// Removals after the walk still leave each emptied folder with its source's write time, and
// the report heads them by their target folder.
void tst_RunnerSync::removalsAfterTheWalkKeepFolderTimes()
{
    Environment env;
    FwSettings().m_nNoCalcTotal = 1;
    TestTree source({u"sub/a.txt=A"_s});
    TestTree target({u"top.txt=T"_s, u"sub/gone.txt=G"_s, u"sub/old/x.txt=X"_s});
    source.SetTimes(u"sub"_s, T0);
    CFwInfo sheet = MakeSheet(OP_SYNC, OPT_SUBDIRS | OPT_HIDDEN, source.Root(), target.Root());
    RecordingWindow window(sheet);
    RunDriver(window);

    QVERIFY(window.m_calculating.isEmpty());
    QCOMPARE(Snapshot(target), L({"sub/", "sub/a.txt=A"}));
    QCOMPARE(target.MTimeNs(u"sub"_s), source.MTimeNs(u"sub"_s));
    QCOMPARE(Normalized(window.m_lines, source.Root(), target.Root()),
             Normalized({u"Sync <S> --> <T>"_s, u"<S>/sub"_s, u"  a.txt"_s, u"<T>"_s, u"  top.txt ... Removed"_s,
                         u"<T>/sub"_s, u"  gone.txt ... Removed"_s, u"  <T>/sub/old ... Removed"_s,
                         u"1 file(s), 1KByte, 3 file(s) Removed"_s},
                        {}, {}));
}

REGISTER_TEST(tst_RunnerSync)
#include "tst_RunnerSync.moc"
