// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/ProfileStore.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/FwStrings.h"
#include "ferrow/gui/LogDlg.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/FindChild.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using namespace RunnerTest;

namespace {

// The log file lives in the program's file folder, which the whole process shares, so a file left
// by one test would be seen by the next.
QString LogFilePath()
{
    return GetProgramFilePath(u"ferrowlog.txt"_s);
}

// The log as the control shows it: the run's log text with plain line breaks.
QString ShownLog(const CLogDlg &dialog)
{
    // Reads the text from the control itself, not from the dialog's log text.
    return Child<QPlainTextEdit>(dialog, "logEdit")->toPlainText();
}

// Converts the log text to what the control shows: for example "  a.txt\r\n" becomes "  a.txt"
// once the line breaks are replaced and the final "\n" is chopped. Empty text stays empty.
QString ExpectedShownLog(const CLogDlg &dialog)
{
    QString text = dialog.LogText();
    text.replace(u"\r\n"_s, u"\n"_s);
    text.chop(1);
    return text;
}

// A sheet updating an empty target from a small tree.
struct UpdateRun {
    // Each entry is a path and its content, so by default the tree holds a.txt with "A" and
    // sub/b.txt with "BB". The member trees are built before this body runs, so Build and
    // MakeSheet see valid folders.
    UpdateRun(const QStringList &files = {u"a.txt=A"_s, u"sub/b.txt=BB"_s})
    {
        Build(source, files);
        sheet = MakeSheet(OP_UPDATE, OPT_SUBDIRS | OPT_HIDDEN, source.Root(), target.Root());
    }
    TestTree source;
    TestTree target;
    CFwInfo sheet;
};

} // namespace

// Drives the run window through its modes: listing, execute, batch, cancel, progress, the log
// toggle and the hide option, each run on a small tree of temporary folders.
class tst_LogDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void listingRunStaysAndWritesNoLogFile();
    void runEnd_data();
    void runEnd();
    void cancelDuringRun_data();
    void cancelDuringRun();
    void titleBarCloseDuringRunCancelsFirst();
    void progressDisplay_data();
    void progressDisplay();
    void calculatingSuppressesDisplay();
    void workerStatusShowsLatestValues();
    void logButtonResizes();
    void hideDialog_data();
    void hideDialog();
    void failedRunSaysSo_data();
    void failedRunSaysSo();
};

void tst_LogDlg::init()
{
    // The settings folder is shared by the whole process; start every run without a log file.
    Environment env;
    // Environment is constructed first so that the path resolves inside the test's folders; each
    // test builds its own environment afterwards.
    QFile::remove(LogFilePath());
}

void tst_LogDlg::listingRunStaysAndWritesNoLogFile()
{
    Environment env;
    // A log file is requested, so the test shows that a listing still writes none.
    FwSettings().m_nSaveLog = 1;
    UpdateRun run;
    // A listing run with no owner; the last argument false means the dialog was not started from
    // outside.
    CLogDlg dialog(nullptr, run.sheet, Listing, false);
    QSignalSpy closed(&dialog, &QDialog::finished);
    dialog.show();

    // A listing shows its log from the start and has no progress bar.
    QVERIFY(Child<QPlainTextEdit>(dialog, "logEdit")->isVisible());
    QVERIFY(!Child<QProgressBar>(dialog, "progressBar")->isVisible());
    QCOMPARE(dialog.windowTitle(), run.sheet.FormatTitle());

    QTRY_VERIFY(dialog.IsFinished());
    QTRY_VERIFY(!dialog.IsWorkerRunning());
    // Once the run has ended, the cancel button turns into Close.
    QCOMPARE(Child<QPushButton>(dialog, "cancelButton")->text(), u"Close"_s);
    QVERIFY(!Child<QProgressBar>(dialog, "progressBar")->isVisible());
    // Each log line ends in "\r\n", and listed files are indented by two spaces.
    QVERIFY(dialog.LogText().contains(u"  a.txt\r\n"_s));
    QTRY_COMPARE(ShownLog(dialog), ExpectedShownLog(dialog));
    // A listing only reports: the target stays empty.
    QCOMPARE(run.target.List(), QStringList());
    QVERIFY(!QFile::exists(LogFilePath()));
    // A finished listing stays open until the user closes it.
    QCOMPARE(closed.count(), 0);

    // Escape closes the finished dialog, which emits finished exactly once.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
}

void tst_LogDlg::runEnd_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("closesByItself");

    // Execute waits for the user to close it; Batch closes by itself when the run ends.
    QTest::newRow("execute") << int(Execute) << false;
    QTest::newRow("batch") << int(Batch) << true;
}

void tst_LogDlg::runEnd()
{
    QFETCH(int, mode);
    QFETCH(bool, closesByItself);

    Environment env;
    FwSettings().m_nSaveLog = 1;
    UpdateRun run;
    CLogDlg dialog(nullptr, run.sheet, RunMode(mode), false);
    QSignalSpy closed(&dialog, &QDialog::finished);
    dialog.show();
    // An execute run starts with the log closed.
    QVERIFY(!Child<QPlainTextEdit>(dialog, "logEdit")->isVisible());

    QTRY_VERIFY(!dialog.IsWorkerRunning());
    if (closesByItself)
        QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(run.target.Read(u"sub/b.txt"_s), QByteArray("BB"));
    QCOMPARE(closed.count(), closesByItself ? 1 : 0);
    // After a batch run has closed by itself, IsFinished reports false; an execute run that stays
    // open reports true.
    QCOMPARE(dialog.IsFinished(), !closesByItself);
    // With m_nSaveLog set, both modes write the log file.
    QVERIFY(QFile::exists(LogFilePath()));
    if (!closesByItself) {
        QCOMPARE(Child<QPushButton>(dialog, "cancelButton")->text(), u"Close"_s);
        // Return presses Close, the default button once the run has ended.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QCOMPARE(closed.count(), 1);
    }
}

void tst_LogDlg::cancelDuringRun_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("listing") << int(Listing);
    // Opening the log makes a cancelled run leave its summary.
    QTest::newRow("execute, log opened") << int(Execute);
}

void tst_LogDlg::cancelDuringRun()
{
    QFETCH(int, mode);

    Environment env;
    UpdateRun run;
    CLogDlg dialog(nullptr, run.sheet, RunMode(mode), false);
    QSignalSpy closed(&dialog, &QDialog::finished);
    dialog.show();
    if (mode != Listing)
        Child<QPushButton>(dialog, "logButton")->click();
    // The worker cannot get past its header before this thread handles events again.
    Child<QPushButton>(dialog, "cancelButton")->click();
    // The first click only sets the cancel request, at once and on this thread; the dialog stays
    // open while the worker stops.
    QCOMPARE(dialog.m_nCancel.load(), 1);
    QCOMPARE(closed.count(), 0);

    QTRY_VERIFY(!dialog.IsWorkerRunning());
    QVERIFY(dialog.IsFinished());
    // The log of a cancelled run ends with the cancel line, and nothing was copied.
    QVERIFY(dialog.LogText().endsWith(LoadFwString(IDS_CANCELED) + u"\r\n"_s));
    QCOMPARE(run.target.List(), QStringList());
    QCOMPARE(closed.count(), 0);

    // The same button now reads Close and closes the dialog.
    Child<QPushButton>(dialog, "cancelButton")->click();
    QCOMPARE(closed.count(), 1);
}

void tst_LogDlg::titleBarCloseDuringRunCancelsFirst()
{
    Environment env;
    UpdateRun run;
    CLogDlg dialog(nullptr, run.sheet, Listing, false);
    QSignalSpy closed(&dialog, &QDialog::finished);
    dialog.show();
    // While the worker runs, close() is refused and turned into a cancel request; the dialog
    // closes by itself once the worker has stopped.
    QVERIFY(!dialog.close());
    QCOMPARE(dialog.m_nCancel.load(), 1);
    QCOMPARE(closed.count(), 0);

    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(!dialog.IsWorkerRunning());
}

void tst_LogDlg::progressDisplay_data()
{
    QTest::addColumn<quint64>("total");
    QTest::addColumn<quint64>("done");
    QTest::addColumn<quint32>("count");
    QTest::addColumn<quint32>("index");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("counter");

    // The bar runs from 0 to 256: 500 of 1000 gives 128. A total of 0 counts as done (256), a file
    // count of 0 shows only the index (1024 of 4096 gives 64), and 3·2^61 of 2^63 is three
    // quarters, 192, although 2^63 times 256 does not fit in 64 bits.
    QTest::newRow("half") << quint64(1000) << quint64(500) << 10u << 3u << 128 << u"3/10"_s;
    QTest::newRow("nothing to do") << quint64(0) << quint64(0) << 4u << 4u << 256 << u"4/4"_s;
    QTest::newRow("no file count") << quint64(4096) << quint64(1024) << 0u << 7u << 64 << u"7"_s;
    QTest::newRow("beyond 2^56 bytes") << (quint64(1) << 63) << (quint64(3) << 61) << 2u << 1u
                                       << 192 << u"1/2"_s;
}

void tst_LogDlg::progressDisplay()
{
    QFETCH(quint64, total);
    QFETCH(quint64, done);
    QFETCH(quint32, count);
    QFETCH(quint32, index);
    QFETCH(int, position);
    QFETCH(QString, counter);

    Environment env;
    CFwInfo sheet;
    // Never shown: called on the window's own thread, SetProgress updates the widgets at once.
    CLogDlg dialog(nullptr, sheet, Execute, false);
    dialog.SetProgress(total, done, count, index);
    QCOMPARE(Child<QProgressBar>(dialog, "progressBar")->value(), position);
    QCOMPARE(Child<QLabel>(dialog, "counterLabel")->text(), counter);
}

void tst_LogDlg::calculatingSuppressesDisplay()
{
    Environment env;
    CFwInfo sheet;
    CLogDlg dialog(nullptr, sheet, Execute, false);
    // While calculating, the item line shows the calculating text, the bar is hidden, the counter
    // is empty and AppendLine adds nothing to the log.
    dialog.SetCalculating(true);
    dialog.SetProgress(100, 50, 2, 1);
    dialog.SetItemText(u"x.txt"_s);
    dialog.AppendLine(u"line"_s);

    QCOMPARE(Child<QLabel>(dialog, "itemLabel")->text(), LoadFwString(IDS_CALCULATING));
    QVERIFY(Child<QProgressBar>(dialog, "progressBar")->isHidden());
    QCOMPARE(Child<QLabel>(dialog, "counterLabel")->text(), QString());
    QCOMPARE(dialog.LogText(), QString());

    // Once calculating is off, item texts are shown again.
    dialog.SetCalculating(false);
    dialog.SetItemText(u"x.txt"_s);
    QCOMPARE(Child<QLabel>(dialog, "itemLabel")->text(), u"x.txt"_s);
}

// From the worker the status calls do not wait for the window; it shows the latest values soon
// after, in the order they were set (a folder line clears the item line before the next item).
void tst_LogDlg::workerStatusShowsLatestValues()
{
    Environment env;
    CFwInfo sheet;
    sheet.m_nOpMode = OP_COPY;
    CLogDlg dialog(nullptr, sheet, Execute, false);
    // A thousand updates in a row from another thread, then a folder line with a target, an item,
    // and a folder line without a target.
    QThread *pWorker = QThread::create([&dialog] {
        for (quint32 i = 1; i <= 1000; ++i) {
            dialog.SetItemText(u"file %1"_s.arg(i));
            dialog.SetProgress(1000, i, 1000, i);
        }
        dialog.SetFolderText(u"/src/last"_s, u"/dst/last"_s);
        dialog.SetItemText(u"final"_s);
        dialog.SetFolderText(u"/src/only"_s, QString());
    });
    pWorker->start();
    // The wait keeps serving this thread's events; the thread object is deleted only after it has
    // finished.
    QTRY_VERIFY(pWorker->isFinished());
    delete pWorker;

    QTRY_COMPARE(Child<QLabel>(dialog, "folderLabel")->text(), u"/src/only"_s);
    // The last folder line cleared the "final" item, and the folder label holds only the source
    // path because the target was empty.
    QCOMPARE(Child<QLabel>(dialog, "itemLabel")->text(), QString());
    // 1000 of 1000 files and bytes: the counter reads 1000/1000 and the bar is full at 256.
    QCOMPARE(Child<QLabel>(dialog, "counterLabel")->text(), u"1000/1000"_s);
    QCOMPARE(Child<QProgressBar>(dialog, "progressBar")->value(), 256);
}

void tst_LogDlg::logButtonResizes()
{
    Environment env;
    CFwInfo sheet;
    CLogDlg dialog(nullptr, sheet, Listing, false);
    auto *log = Child<QPlainTextEdit>(dialog, "logEdit");
    auto *button = Child<QPushButton>(dialog, "logButton");
    // Measured while the log is open, as a listing starts; the log's top is read after the layout
    // has placed it.
    const int fullHeight = dialog.height();
    dialog.layout()->activate();
    const int logTop = log->geometry().top();
    QVERIFY(!log->isHidden());

    button->click();
    QVERIFY(log->isHidden());
    QVERIFY(!dialog.m_bLogOpen);
    QVERIFY(dialog.height() < fullHeight);
    // Closed, the dialog ends no lower than where the log began, plus the layout's bottom margin.
    QVERIFY(dialog.height() <= logTop + dialog.layout()->contentsMargins().bottom());

    button->click();
    QVERIFY(!log->isHidden());
    QVERIFY(dialog.m_bLogOpen);
    // Opening the log again restores the exact earlier height.
    QCOMPARE(dialog.height(), fullHeight);
}

void tst_LogDlg::hideDialog_data()
{
    QTest::addColumn<bool>("external");
    QTest::newRow("from the dialog") << false;
    QTest::newRow("external") << true;
}

void tst_LogDlg::hideDialog()
{
    QFETCH(bool, external);

    Environment env;
    // With this option set, building the dialog hides its main window before the dialog is shown.
    FwSettings().m_nHideDlg = 1;
    QWidget mainWindow;
    mainWindow.show();
    CFwInfo sheet;
    CLogDlg dialog(&mainWindow, sheet, Execute, external);
    QVERIFY(!mainWindow.isVisible());
    QVERIFY(!dialog.IsMainWindowVisible());

    // Cleared so the test shows that the click itself marks the settings as changed.
    FwSettings().m_bDirty = false;
    Child<QCheckBox>(dialog, "hideCheck")->click();
    QCOMPARE(FwSettings().m_nHideDlg, 0u);
    QVERIFY(FwSettings().m_bDirty);
    // Only a dialog not started from outside shows its main window again.
    QCOMPARE(mainWindow.isVisible(), !external);
    QCOMPARE(dialog.IsMainWindowVisible(), !external);
}

void tst_LogDlg::failedRunSaysSo_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("logOpens");
    // An attended run opens its log when errors occur.
    QTest::newRow("execute") << int(Execute) << true;
    // An unattended run's errors keep the log closed; its window closes by itself.
    QTest::newRow("batch") << int(Batch) << false;
}

// Every file refused, the first error answered "Skip to All": no file copied, and the window
// must not read like a run that simply found nothing to do.
void tst_LogDlg::failedRunSaysSo()
{
    QFETCH(int, mode);
    QFETCH(bool, logOpens);

    Environment env;
    // Answers the first error prompt with "to all", so no further prompt is asked.
    env.m_prompt.Queue(ID_TOALL);
    // Fifos are never opened: each copy fails with 50.
    UpdateRun run({u"a|"_s, u"b|"_s});
    CLogDlg dialog(nullptr, run.sheet, RunMode(mode), false);
    dialog.show();
    QTRY_VERIFY(!dialog.IsWorkerRunning());
    // Two failing files, but only one prompt: the answer covered the rest.
    QCOMPARE(env.m_prompt.m_calls.size(), 1);

    // Zero files in both counts, followed by the note for error 50.
    const QString summary = FormatFwString(IDS_SUMMARY_FILES, {u"0"_s, u"0"_s})
        + FormatFwString(IDS_ERROR_NOTE, {u"50"_s});
    // A run that closes by itself leaves its last status lines to the window's next flush,
    // which may come after the worker has ended.
    QTRY_COMPARE(Child<QLabel>(dialog, "itemLabel")->text(), summary);
    // The sheet's report ends with the same summary, after a space.
    QVERIFY2(run.sheet.m_strReport.endsWith(u' ' + summary), qPrintable(run.sheet.m_strReport));
    // m_bLogOpen is atomic and is read here with load().
    QCOMPARE(dialog.m_bLogOpen.load(), logOpens);
    if (logOpens) {
        QVERIFY(Child<QPlainTextEdit>(dialog, "logEdit")->isVisible());
        QTRY_VERIFY(ShownLog(dialog).contains(FormatFwString(IDS_ERROR_NOTE, {u"50"_s})));
    }
}

// Registers the test class with the shared test runner.
REGISTER_TEST(tst_LogDlg)
#include "tst_LogDlg.moc"
