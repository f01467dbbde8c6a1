// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/RunDriver.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace RunnerTest;

// A Listing run writes the lines a real run would write and changes nothing: no file, no
// folder, no sheet record, no log file.
class tst_RunnerListing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changesNothing_data();
    void changesNothing();
    void syncPreviewCountsWhatExecuteRemoves();
};

void tst_RunnerListing::changesNothing_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QStringList>("report");
    QTest::addColumn<QString>("summary");

    // Update and find name each source file under its folder line, while copy, move, delete and
    // gather write no per-file lines; a.txt and sub/b.txt hold 4 bytes in all, shown as 1KB, and
    // empty/ adds no file.
    const QStringList everyFile = L({"<S>", "  a.txt", "<S>/sub", "  b.txt"});
    QTest::newRow("update") << int(OP_UPDATE) << everyFile << u"2 file(s), 1KB"_s;
    QTest::newRow("copy") << int(OP_COPY) << QStringList() << u"2 file(s), 1KB"_s;
    // The preview names every removal Execute makes, a target-only folder's files included.
    QTest::newRow("sync") << int(OP_SYNC)
        << L({"<S>", "  a.txt", "  gone.txt ... Removed", "<S>/sub", "  b.txt", "<T>/oldDir",
              "  x.txt ... Removed", "  <T>/oldDir ... Removed"})
        << u"2 file(s), 1KByte, 2 file(s) Removed"_s;
    QTest::newRow("move") << int(OP_MOVE) << QStringList() << u"2 file(s), 1KB"_s;
    QTest::newRow("delete") << int(OP_DELETE) << QStringList() << u"2 file(s), 1KB"_s;
    QTest::newRow("gather") << int(OP_GATHER) << QStringList() << u"2 file(s), 1KB"_s;
    // Only a.txt is on both sides, so 1 file is compared.
    QTest::newRow("compare") << int(OP_COMPARE) << QStringList() << u"1 file(s) compared, no mismatch"_s;
    QTest::newRow("find") << int(OP_FIND) << everyFile << u"2 file(s), 1KB"_s;
}

void tst_RunnerListing::changesNothing()
{
    QFETCH(int, op);
    QFETCH(QStringList, report);
    QFETCH(QString, summary);

    Environment env;
    // Saving the log is switched on, so the zero count of log-file writes below comes from Listing
    // itself.
    FwSettings().m_nSaveLog = 1;
    TestTree source;
    TestTree target;
    Build(source, L({"a.txt=new@+10", "sub/b.txt=B", "empty/"}));
    Build(target, L({"a.txt=old", "gone.txt=G", "oldDir/x.txt=X"}));
    const QStringList sourceBefore = Snapshot(source);
    const QStringList targetBefore = Snapshot(target);

    CFwInfo sheet = MakeSheet(op, OPT_SUBDIRS | OPT_HIDDEN, source.Root(), target.Root());
    // A copy of the sheet, to show after the run that its report, time stamp and run record are
    // untouched.
    const CFwInfo before = sheet;
    RecordingWindow window(sheet, Listing);
    RunDriver(window);

    QCOMPARE(Snapshot(source), sourceBefore);
    QCOMPARE(Snapshot(target), targetBefore);
    // Delete and find have no target, so their header has no arrow and only the source root is
    // normalized.
    const bool hasTarget = op != OP_DELETE && op != OP_FIND;
    QStringList expected{CFwInfo::OpName(op) + u" <S>"_s
                         + (hasTarget ? (op == OP_COMPARE ? u" <-> <T>"_s : u" --> <T>"_s) : QString())};
    expected += report;
    expected.append(summary);
    QCOMPARE(Normalized(window.m_lines, source.Root(), hasTarget ? target.Root() : QString()),
             Normalized(expected, {}, {}));

    QVERIFY(window.m_bFinished);
    QCOMPARE(window.m_calculating, QList<bool>());
    QCOMPARE(window.m_beginProgress, QList<bool>{false});
    QCOMPARE(window.m_nLogFileWrites, 0);
    QCOMPARE(sheet.m_strReport, before.m_strReport);
    QCOMPARE(sheet.m_ftModifiedAfter, before.m_ftModifiedAfter);
    QVERIFY(!sheet.m_bRunRecordChanged);
}

void tst_RunnerListing::syncPreviewCountsWhatExecuteRemoves()
{
    Environment env;
    TestTree source;
    TestTree target;
    Build(source, L({"keep.txt=K"}));
    Build(target, L({"keep.txt=K", "a.txt=A", "b.txt=B", "old/1=1", "old/2=2", "old/deeper/3=3"}));
    CFwInfo sheet = MakeSheet(OP_SYNC, OPT_SUBDIRS | OPT_HIDDEN, source.Root(), target.Root());
    RecordingWindow preview(sheet, Listing);
    RunDriver(preview);
    // Execute runs on the same sheet after the preview and must end with the same summary line,
    // leaving only keep.txt.
    RecordingWindow execute(sheet);
    RunDriver(execute);
    QCOMPARE(preview.m_lines.last(), u"0 file(s), 0KByte, 5 file(s) Removed"_s);
    QCOMPARE(execute.m_lines.last(), preview.m_lines.last());
    QCOMPARE(Snapshot(target), L({"keep.txt=K"}));
}

REGISTER_TEST(tst_RunnerListing)
#include "tst_RunnerListing.moc"
