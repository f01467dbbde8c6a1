// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PathText.h"
#include "common/platform/Errors.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/RunDriver.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace RunnerTest;

// Tests runs that stop early, whether cancelled by the user or stopped by a source that cannot be
// listed, and checks what is written, logged and reported.
class tst_RunnerCancel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void duringCountingPass_data();
    void duringCountingPass();
    void duringCopy();
    void missingSourceSaysWhy();
};

void tst_RunnerCancel::duringCountingPass_data()
{
    QTest::addColumn<bool>("missingSource");
    QTest::addColumn<bool>("logOpen");
    QTest::addColumn<bool>("summary");

    // Nothing done and nothing to tell: the window closes by itself.
    QTest::newRow("Cancel pressed") << false << false << false;
    // The user saw a failure: the run ends with a summary.
    QTest::newRow("unreadable source, retry cancelled") << true << false << true;
    // An open log alone is enough to make a plain cancel end with a summary.
    QTest::newRow("Cancel pressed, log open") << false << true << true;
}

void tst_RunnerCancel::duringCountingPass()
{
    QFETCH(bool, missingSource);
    QFETCH(bool, logOpen);
    QFETCH(bool, summary);

    Environment env;
    TestTree source({u"a.txt=A"_s, u"sub/b.txt=B"_s});
    TestTree target;
    CFwInfo sheet;
    sheet.m_nOpMode = OP_COPY;
    sheet.m_nOptions = OPT_SUBDIRS | OPT_HIDDEN | OPT_INCLUDE; // no drive total: a real count
    sheet.m_strInclude = u"*.txt"_s;
    // A missing source makes the counting pass fail to list it; the queued IDCANCEL then cancels
    // the retry prompt.
    sheet.m_strSrcPath = missingSource ? source.Path(u"missing"_s) : source.Root();
    sheet.m_strDstPath = target.Root();
    RecordingWindow window(sheet);
    window.m_bLogOpen = logOpen;
    if (missingSource)
        env.m_prompt.Queue(IDCANCEL);
    else
        window.m_onCalculating = [](RecordingWindow &w, bool on) {
            if (on)
                w.m_nCancel = 1;
        };
    RunDriver(window);

    QCOMPARE(window.m_calculating, (QList<bool>{true, false}));
    QCOMPARE(window.m_beginProgress, QList<bool>()); // the main pass never started
    QCOMPARE(target.List(), QStringList());
    // Only the missing source counts as a run error.
    QCOMPARE(window.m_bRunError.load(), missingSource);
    if (summary) {
        QCOMPARE(window.m_lines.last(), u"*** Canceled"_s);
        QVERIFY(window.m_bFinished);
        // A missing source appends Error(3) to the record after the cancel mark.
        QVERIFY(sheet.m_strReport.endsWith(missingSource ? u"Copy *** Canceled  *** Error(3)"_s : u"Copy *** Canceled"_s));
        QCOMPARE(window.m_beeps, QList<bool>{true});
    } else {
        QCOMPARE(window.m_lines.size(), 1); // the header alone
        QVERIFY(window.m_bCloseRequested);
        QVERIFY(sheet.m_strReport.isEmpty());
    }
    // A cancelled run never stamps the modified-after time.
    QCOMPARE(sheet.m_ftModifiedAfter, quint64(0));
}

// A file cancelled half-way leaves nothing behind, not even a temporary file.
void tst_RunnerCancel::duringCopy()
{
    Environment env;
    // A small buffer setting makes the 3,000,000-byte copy proceed in many steps, so the cancel
    // lands partway through the file.
    FwSettings().m_nBufferSize = 64;
    TestTree source({u"big.bin#3000000"_s});
    TestTree target({u"old.txt=keep"_s});
    CFwInfo sheet = MakeSheet(OP_COPY, OPT_HIDDEN, source.Root(), target.Root());
    RecordingWindow window(sheet);
    window.m_bLogOpen = true; // so the run reports although no file was completed
    // Cancel is requested at the first progress report that shows any bytes done.
    window.m_onProgress = [](RecordingWindow &w, const RecordingWindow::ProgressCall &call) {
        if (call.done > 0)
            w.m_nCancel = 1;
    };
    RunDriver(window);

    // Only the file that was there before remains; the partly copied file is gone.
    QCOMPARE(target.List(), QStringList{u"old.txt"_s});
    QCOMPARE(window.m_lines.last(), u"*** Canceled"_s);
    // Two lines: the header and the cancel mark.
    QCOMPARE(window.m_lines.size(), 2);
    QCOMPARE(sheet.m_ftModifiedAfter, quint64(0));
    QVERIFY(sheet.m_strReport.endsWith(u"Copy *** Canceled"_s));
}

// A run that stops because its source cannot be listed names the reason before the summary.
void tst_RunnerCancel::missingSourceSaysWhy()
{
    Environment env;
    TestTree target;
    const QString missing = target.Path(u"no-such-source"_s);
    CFwInfo sheet = MakeSheet(OP_UPDATE, OPT_SUBDIRS | OPT_IGNORE_ERROR, missing, target.Path(u"t"_s));
    RecordingWindow window(sheet);
    RunDriver(window);
    // Header, the failing path with Error(3), the system text for that error indented by two
    // blanks, then the cancel mark.
    QCOMPARE(window.m_lines.size(), 4);
    QCOMPARE(window.m_lines[1], missing + u"  *** Error(3)"_s);
    QCOMPARE(window.m_lines[2], u"  "_s + GetErrorText(ERROR_PATH_NOT_FOUND));
    QCOMPARE(window.m_lines[3], u"*** Canceled"_s);
}

REGISTER_TEST(tst_RunnerCancel)
#include "tst_RunnerCancel.moc"
