// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/RunDriver.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace RunnerTest;

// Runs whole operations through RunDriver on a RecordingWindow, then checks what the window
// recorded, what the sheet holds afterwards and which prompts the Environment saw.
class tst_RunDriver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endOfRun_data();
    void endOfRun();
    void silentErrors_data();
    void silentErrors();
    void refusedPreparationClosesTheWindow();
    void failedExpansionEndsTheRun();
    void progressFollowsTheCountingPass();
};

void tst_RunDriver::endOfRun_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("saveLog");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<bool>("beeps");
    QTest::addColumn<bool>("stamped");

    // Execute leaves the window open and beeps, Batch closes it silently, and Find is the only
    // operation that leaves m_ftModifiedAfter unset.
    QTest::newRow("copy, Execute") << int(OP_COPY) << int(Execute) << true << true << true << true;
    QTest::newRow("copy, Batch") << int(OP_COPY) << int(Batch) << true << false << false << true;
    QTest::newRow("copy, no log file") << int(OP_COPY) << int(Execute) << false << true << true << true;
    QTest::newRow("find never stamps") << int(OP_FIND) << int(Execute) << true << true << true << false;
}

// Finish records the run, stamps the time, writes the log file and beeps as the mode says;
// the window stays or closes.
void tst_RunDriver::endOfRun()
{
    QFETCH(int, op);
    QFETCH(int, mode);
    QFETCH(bool, saveLog);
    QFETCH(bool, stays);
    QFETCH(bool, beeps);
    QFETCH(bool, stamped);

    Environment env;
    FwSettings().m_nSaveLog = saveLog;
    // A single one-byte file, which the summary shows as "1KB".
    TestTree source({u"a.txt=A"_s});
    TestTree target;
    CFwInfo sheet = MakeSheet(op, OPT_HIDDEN, source.Root(), target.Root());
    RecordingWindow window(sheet, RunMode(mode));
    RunDriver(window);

    QCOMPARE(window.m_nHeaders, 1);
    QCOMPARE(window.m_nEndStamps, 1);
    QCOMPARE(window.m_nEndProgress, 1);
    QCOMPARE(window.m_bFinished, stays);
    QCOMPARE(window.m_bCloseRequested, !stays);
    QCOMPARE(window.m_nLogFileWrites, saveLog ? 1 : 0);
    // A normal end gives one beep with false; the cancel tests expect true.
    QCOMPARE(window.m_beeps, beeps ? QList<bool>{false} : QList<bool>());
    QCOMPARE(sheet.m_ftModifiedAfter != 0, stamped);
    QVERIFY(sheet.m_bRunRecordChanged);
    QVERIFY2(sheet.m_strReport.endsWith(CFwInfo::OpName(op) + u" 1 file(s), 1KB"_s), qPrintable(sheet.m_strReport));
    QCOMPARE(window.m_items.last(), u"1 file(s), 1KB"_s);
    // Find reports the source folder alone, and the other operations report "source | target".
    QCOMPARE(window.m_folders.last(), op == OP_FIND ? source.Root() : source.Root() + u" | "_s + target.Root());
}

void tst_RunDriver::silentErrors_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<bool>>("showLog");
    // Execute opens the log once after an error; Batch leaves it closed.
    QTest::newRow("Execute opens the log") << int(Execute) << QList<bool>{true};
    QTest::newRow("Batch keeps it closed") << int(Batch) << QList<bool>();
}

// With Ignore Error a failing file is skipped without a dialog; the run still tells.
void tst_RunDriver::silentErrors()
{
    QFETCH(int, mode);
    QFETCH(QList<bool>, showLog);

    Environment env;
    // Besides a.txt, which copies, the tree holds an entry written as "pipe|", which the copy
    // fails on with Error(50).
    TestTree source({u"a.txt=A"_s, u"pipe|"_s});
    TestTree target;
    CFwInfo sheet = MakeSheet(OP_COPY, OPT_HIDDEN | OPT_IGNORE_ERROR, source.Root(), target.Root());
    RecordingWindow window(sheet, RunMode(mode));
    RunDriver(window);

    QCOMPARE(window.m_showLog, showLog);
    QVERIFY(window.m_bRunError);
    QCOMPARE(window.m_lines.last(), u"1 file(s), 1KB"_s);
    // The record on the sheet carries the error; the log line does not.
    QVERIFY(sheet.m_strReport.endsWith(u"Copy 1 file(s), 1KB  *** Error(50)"_s));
    // OPT_IGNORE_ERROR means no prompt at all, although m_bRunError is set.
    QCOMPARE(env.m_prompt.m_calls.size(), 0);
}

// By Target Subdir over a target root that cannot be listed, retry cancelled: nothing is
// reported and the window closes.
void tst_RunDriver::refusedPreparationClosesTheWindow()
{
    Environment env;
    TestTree source({u"x/a.txt=A"_s});
    TestTree target;
    CFwInfo sheet = MakeSheet(OP_COPY, OPT_SUBDIRS | OPT_HIDDEN | OPT_BY_TARGET_SUBDIR, source.Root(),
                              target.Path(u"missing"_s));
    // The queued IDCANCEL answers the retry prompt raised when the missing target cannot be
    // listed.
    env.m_prompt.Queue(IDCANCEL);
    RecordingWindow window(sheet);
    RunDriver(window);

    QCOMPARE(env.m_prompt.m_calls.size(), 1);
    // Exactly one retry box is shown, captioned with the missing target path.
    QVERIFY(env.m_prompt.m_calls[0].retryBox);
    QCOMPARE(env.m_prompt.m_calls[0].caption, target.Path(u"missing"_s));
    QCOMPARE(window.m_nHeaders, 0);
    QVERIFY(window.m_lines.isEmpty());
    QVERIFY(window.m_bCloseRequested);
    QVERIFY(!window.m_bFinished);
    QVERIFY(sheet.m_strReport.isEmpty());
}

// A target whose environment reference cannot be expanded: the user is told, and nothing is
// written anywhere.
void tst_RunDriver::failedExpansionEndsTheRun()
{
    Environment env;
    TestTree source({u"a.txt=A"_s});
    TestTree work;
    // The working folder is moved into an empty tree for the run, so anything written to an
    // unexpanded, relative target would show up in work.List().
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(work.Root());
    CFwInfo sheet = MakeSheet(OP_COPY, OPT_HIDDEN, source.Root(), u"%FERROW_TEST_NO_SUCH_VARIABLE%/backup"_s);
    RecordingWindow window(sheet);
    RunDriver(window);
    QDir::setCurrent(oldDir);

    QCOMPARE(env.m_prompt.m_calls.size(), 1);
    // A plain message box is shown, not a retry box.
    QVERIFY(env.m_prompt.m_calls[0].messageBox);
    QCOMPARE(work.List(), QStringList());
    QCOMPARE(window.m_nHeaders, 0);
    QVERIFY(window.m_bCloseRequested);
}

// The counting pass sets the run total; the bar ends full.
void tst_RunDriver::progressFollowsTheCountingPass()
{
    Environment env;
    // Two files, one in a sub-folder, whose sizes add up to the 8000 bytes checked below.
    TestTree source({u"a.bin#3000"_s, u"sub/b.bin#5000"_s});
    TestTree target;
    CFwInfo sheet = MakeSheet(OP_UPDATE, OPT_SUBDIRS | OPT_HIDDEN, source.Root(), target.Root());
    RecordingWindow window(sheet);
    RunDriver(window);

    // Calculating is switched on for the counting pass and off again afterwards.
    QCOMPARE(window.m_calculating, (QList<bool>{true, false}));
    QCOMPARE(window.m_beginProgress, QList<bool>{true});
    QVERIFY(!window.m_progress.isEmpty());
    const RecordingWindow::ProgressCall last = window.m_progress.last();
    QCOMPARE(last.total, quint64(8000));
    QCOMPARE(last.done, quint64(8000));
    // At the end both files are counted and the index has reached the second one.
    QCOMPARE(last.count, 2u);
    QCOMPARE(last.index, 2u);
    QCOMPARE(window.m_nTotalBytes.load(), quint64(8000));
    QCOMPARE(window.m_nDoneBytes.load(), quint64(8000));
    // No progress call ever reports more bytes done than its total.
    for (const RecordingWindow::ProgressCall &call : std::as_const(window.m_progress))
        QVERIFY(call.done <= call.total);
}

REGISTER_TEST(tst_RunDriver)
#include "tst_RunDriver.moc"
