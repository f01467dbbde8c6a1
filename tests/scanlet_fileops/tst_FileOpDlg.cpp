// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/fileops/FileOpDlg.h"
#include "scanlet/fileops/SlFileOpProgress.h"
#include "tests/support/FindChild.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// The progress window over a record the test plays the worker for.
class tst_FileOpDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hiddenForTheFirstSecond();
    void countingThenProgress();
    void cancelOnlySetsTheFlag();
    void compareShowsTheSecondFile();
};

void tst_FileOpDlg::hiddenForTheFirstSecond()
{
    // The dialog reads only from this shared record, which the test writes to as the worker would.
    auto progress = std::make_shared<FileOpProgress>();
    QElapsedTimer clock;
    clock.start();
    CFileOpDlg dlg(progress, false);
    // At 700 ms the dialog is still hidden.
    QTest::qWait(700);
    QVERIFY(!dlg.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(dlg.isVisible(), 3000);
    // Once shown, at least a full second has passed since construction.
    QVERIFY(clock.elapsed() >= 1000);
}

void tst_FileOpDlg::countingThenProgress()
{
    auto progress = std::make_shared<FileOpProgress>();
    progress->SetCaption(u"Copy"_s);
    progress->SetFolders(u"/a --> /b"_s);
    // While counting, the dialog shows the counting text and hides the bar.
    progress->bCounting.store(true);
    CFileOpDlg dlg(progress, false);
    auto *file = Child<QLabel>(dlg, "file");
    auto *bar = Child<QProgressBar>(dlg, "progress");
    QTRY_VERIFY_WITH_TIMEOUT(dlg.isVisible(), 3000);
    QCOMPARE(dlg.windowTitle(), u"Copy"_s);
    QCOMPARE(Child<QLabel>(dlg, "folders")->text(), u"/a --> /b"_s);
    QCOMPARE(file->text(), u"Calculate total size ..."_s);
    QVERIFY(!bar->isVisible());
    QCOMPARE(bar->minimum(), 0);
    // The bar runs from 0 to 256, so a position of 64 means a quarter done.
    QCOMPARE(bar->maximum(), 256);

    // The real pass: a quarter done in the first two seconds leaves about six seconds.
    progress->bCounting.store(false);
    progress->bShowBar.store(true);
    progress->SetFile(u"sub/big.bin"_s);
    progress->nTotal.store(400 * 1024 * 1024);
    progress->nDone.store(100 * 1024 * 1024);
    progress->nPosition.store(64);
    progress->nFilesDone.store(3);
    progress->nFilesTotal.store(10);
    progress->bFilesShown.store(true);
    // With 100 of 400 MiB done in 2000 ms, the remaining 300 MiB take about 6 s at the same rate.
    progress->nStartTick.store(FileOpProgress::NowMs() - 2000);
    QTRY_COMPARE_WITH_TIMEOUT(file->text(), u"sub/big.bin"_s, 2000);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->value(), 64);
    QCOMPARE(Child<QLabel>(dlg, "count")->text(), u"3/10"_s);
    auto *remaining = Child<QLabel>(dlg, "remaining");
    QTRY_VERIFY_WITH_TIMEOUT(remaining->text().endsWith(u" remaining"_s), 2500);
    // Only the prefix is compared, because the exact seconds shift as real time passes between
    // refreshes.
    QVERIFY2(remaining->text().startsWith(u" 0:0"_s), qPrintable(remaining->text()));

    // Without a known total only the files done are counted.
    progress->nFilesTotal.store(0);
    // With a total of zero, the count shows the done files alone.
    QTRY_COMPARE_WITH_TIMEOUT(Child<QLabel>(dlg, "count")->text(), u"3"_s, 2000);
}

void tst_FileOpDlg::cancelOnlySetsTheFlag()
{
    auto progress = std::make_shared<FileOpProgress>();
    CFileOpDlg dlg(progress, false);
    dlg.show();
    QTest::mouseClick(Child(dlg, "cancel"), Qt::LeftButton);
    // The click only raises the flag in the shared record; stopping the work is left to the
    // worker.
    QCOMPARE(progress->nCancel.load(), 1);
    QVERIFY(dlg.IsCanceled());
    QVERIFY(dlg.isVisible());
    // Esc and closing the window do the same, and the window stays for its owner to close.
    progress->nCancel.store(0);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QCOMPARE(progress->nCancel.load(), 1);
    progress->nCancel.store(0);
    dlg.close();
    QCOMPARE(progress->nCancel.load(), 1);
    // Closing is refused: the window stays up until its owner destroys it.
    QVERIFY(dlg.isVisible());
}

void tst_FileOpDlg::compareShowsTheSecondFile()
{
    auto progress = std::make_shared<FileOpProgress>();
    CFileOpDlg plain(progress, false);
    // The second constructor argument true makes the dialog show the "other" label.
    CFileOpDlg compare(progress, true);
    plain.show();
    compare.show();
    QVERIFY(!Child<QLabel>(plain, "other")->isVisible());
    progress->SetOther(u"copy of a.bin"_s);
    // Refresh is called directly so the check does not wait for the dialog's own timer.
    compare.Refresh();
    QVERIFY(Child<QLabel>(compare, "other")->isVisible());
    QCOMPARE(Child<QLabel>(compare, "other")->text(), u"copy of a.bin"_s);
}

REGISTER_TEST(tst_FileOpDlg)
#include "tst_FileOpDlg.moc"
