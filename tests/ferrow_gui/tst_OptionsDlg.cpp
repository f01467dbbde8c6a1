// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/gui/OptionsDlg.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/FwStrings.h"
#include "tests/support/FindChild.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Clicks OK and closes any message box the dialog raises; returns its text (empty when none).
QString ClickOkCatchingMessage(QDialog &dlg)
{
    // Stays empty when OK raises no message box.
    QString message;
    // Queued before the click. When validation opens a box, the box's modal loop runs this zero
    // timer, which finds the box among the dialog's children and closes it. A box not parented to
    // dlg would not be found.
    QTimer::singleShot(0, &dlg, [&dlg, &message] {
        if (auto *box = dlg.findChild<QMessageBox *>()) {
            message = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    Child<QPushButton>(dlg, "okButton")->click();
    // When no box opened, the zero timer fires here, so it never runs later against an unrelated
    // box.
    QCoreApplication::processEvents();
    return message;
}

bool SameSettings(const CFwSettings &a, const CFwSettings &b)
{
    // Covers the fields these tests read, m_bDirty included; members not listed here are not
    // compared.
    return a.m_nOnTray == b.m_nOnTray && a.m_nBufferSize == b.m_nBufferSize
        && a.m_nBufferSizeFTP == b.m_nBufferSizeFTP && a.m_nHideDlg == b.m_nHideDlg
        && a.m_nShellBrowser == b.m_nShellBrowser && a.m_nHistoryCount == b.m_nHistoryCount
        && a.m_nCompare == b.m_nCompare && a.m_nSchedule == b.m_nSchedule && a.m_nHour == b.m_nHour
        && a.m_nSaveLog == b.m_nSaveLog && a.m_nSaveLogHist == b.m_nSaveLogHist
        && a.m_nTabMulti == b.m_nTabMulti && a.m_nRoundFileTime == b.m_nRoundFileTime
        && a.m_nNoCalcTotal == b.m_nNoCalcTotal && a.m_bDirty == b.m_bDirty;
}

} // namespace

class tst_OptionsDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refused_data();
    void refused();
    void okStoresEveryValue();
    void cancelStoresNothing();
    void enableRules();
    void moveSettingsEndsAsCancelled_data();
    void moveSettingsEndsAsCancelled();
    void enterPressesOk_data();
    void enterPressesOk();
};

void tst_OptionsDlg::refused_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    // Range messages carry the bounds: history 1 to 32, hour 0 to 23. The rows 0, 33 and 24 each
    // sit one past a bound.
    const QString historyRange = u"1 から 32 までの整数を入力してください。"_s;
    const QString hourRange = u"0 から 23 までの整数を入力してください。"_s;
    // Text that is not a plain non-negative integer fitting 32 bits gets this message instead.
    // Examples: a sign, no text, 4294967296 (2^32, one past the largest quint32), or a trailing
    // letter.
    const QString notNumber = LoadFwString(IDS_POSITIVE_INTEGER);
    QTest::newRow("history 0") << QByteArray("historyCountEdit") << u"0"_s << historyRange;
    QTest::newRow("history 33") << QByteArray("historyCountEdit") << u"33"_s << historyRange;
    QTest::newRow("hour 24") << QByteArray("hourEdit") << u"24"_s << hourRange;
    QTest::newRow("history negative") << QByteArray("historyCountEdit") << u"-1"_s << notNumber;
    QTest::newRow("hour empty") << QByteArray("hourEdit") << QString() << notNumber;
    QTest::newRow("buffer beyond 32 bits") << QByteArray("bufferSizeEdit") << u"4294967296"_s << notNumber;
    QTest::newRow("log runs not a number") << QByteArray("saveLogHistEdit") << u"1x"_s << notNumber;
}

// A refused field: its message, the dialog stays open with the focus on the field, nothing stored.
void tst_OptionsDlg::refused()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    QFETCH(QString, message);

    CFwSettings settings;
    // Tray, schedule and log are turned on so the hour and log-length edits are enabled. The focus
    // check needs this because a disabled widget cannot take focus, and enableRules shows these
    // edits are disabled otherwise.
    settings.m_nOnTray = 1;
    settings.m_nSchedule = 1;
    settings.m_nSaveLog = 1;
    const CFwSettings before = settings;
    COptionsDlg dlg(settings);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto *edit = Child<QLineEdit>(dlg, field.constData());
    QVERIFY(edit);
    edit->setText(text);
    // A changed tab style that leaked through a refused OK would show in m_bTabStyleChanged.
    Child<QCheckBox>(dlg, "tabMultiCheck")->setChecked(true);

    QCOMPARE(ClickOkCatchingMessage(dlg), message);
    QVERIFY(dlg.isVisible());
    // Rejected here is only the initial result: the dialog was neither accepted nor closed.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(dlg.focusWidget(), edit);
    QVERIFY(SameSettings(settings, before));
    QVERIFY(!dlg.m_bTabStyleChanged);
}

void tst_OptionsDlg::okStoresEveryValue()
{
    CFwSettings settings;
    // Non-default values outside this dialog, so the comparison proves that OK leaves them alone.
    settings.m_nCompare = 5;
    settings.m_nHideDlg = 1;
    COptionsDlg dlg(settings);
    dlg.show();
    // Every check box of the dialog is turned on, so each one's stored value is tested at 1.
    for (const char *name : {"onTrayCheck", "shellBrowserCheck", "scheduleCheck", "saveLogCheck", "tabMultiCheck",
                             "roundFileTimeCheck", "noCalcTotalCheck"})
        Child<QCheckBox>(dlg, name)->setChecked(true);
    // Boundary values are accepted: 32 is the history maximum and 0 the hour minimum. A log-run
    // count of 0 is allowed too.
    Child<QLineEdit>(dlg, "historyCountEdit")->setText(u"32"_s);
    Child<QLineEdit>(dlg, "hourEdit")->setText(u"0"_s);
    Child<QLineEdit>(dlg, "bufferSizeEdit")->setText(u"4096"_s);
    Child<QLineEdit>(dlg, "bufferSizeFtpEdit")->setText(u"8"_s);
    Child<QLineEdit>(dlg, "saveLogHistEdit")->setText(u"0"_s);

    QCOMPARE(ClickOkCatchingMessage(dlg), QString());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    CFwSettings expected;
    expected.m_nOnTray = expected.m_nShellBrowser = expected.m_nSchedule = expected.m_nSaveLog = 1;
    expected.m_nTabMulti = expected.m_nRoundFileTime = expected.m_nNoCalcTotal = 1;
    expected.m_nHistoryCount = 32;
    expected.m_nHour = 0;
    expected.m_nBufferSize = 4096;
    expected.m_nBufferSizeFTP = 8;
    expected.m_nSaveLogHist = 0;
    // Not this dialog's values: kept as they were.
    expected.m_nCompare = 5;
    expected.m_nHideDlg = 1;
    expected.m_bDirty = true;
    QVERIFY(SameSettings(settings, expected));
    // Turning tabMultiCheck on is reported through m_bTabStyleChanged.
    QVERIFY(dlg.m_bTabStyleChanged);
}

void tst_OptionsDlg::cancelStoresNothing()
{
    CFwSettings settings;
    const CFwSettings before = settings;
    COptionsDlg dlg(settings);
    dlg.show();
    Child<QCheckBox>(dlg, "onTrayCheck")->setChecked(true);
    Child<QLineEdit>(dlg, "historyCountEdit")->setText(u"5"_s);
    Child<QPushButton>(dlg, "cancelButton")->click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    // Cancel drops both the checked box and the typed count.
    QVERIFY(SameSettings(settings, before));
}

// The schedule needs the notification area; the log length needs the log.
void tst_OptionsDlg::enableRules()
{
    CFwSettings settings;
    // Schedule is on but the tray is off, so the schedule box and the hour stay disabled whatever
    // schedule is stored.
    settings.m_nSchedule = 1;
    COptionsDlg dlg(settings);
    auto *onTray = Child<QCheckBox>(dlg, "onTrayCheck");
    auto *schedule = Child<QCheckBox>(dlg, "scheduleCheck");
    auto *hour = Child<QLineEdit>(dlg, "hourEdit");
    auto *saveLog = Child<QCheckBox>(dlg, "saveLogCheck");
    auto *saveLogHist = Child<QLineEdit>(dlg, "saveLogHistEdit");

    QVERIFY(!schedule->isEnabled());
    QVERIFY(!hour->isEnabled());
    QVERIFY(!saveLogHist->isEnabled());
    onTray->setChecked(true);
    QVERIFY(schedule->isEnabled());
    QVERIFY(hour->isEnabled());
    schedule->setChecked(false);
    // The hour needs both the tray and the schedule checked.
    QVERIFY(!hour->isEnabled());
    saveLog->setChecked(true);
    QVERIFY(saveLogHist->isEnabled());
}

void tst_OptionsDlg::moveSettingsEndsAsCancelled_data()
{
    QTest::addColumn<bool>("transferred");
    QTest::newRow("saved or loaded") << true;
    QTest::newRow("cancelled") << false;
}

// After a save or a load the dialog's own edits must not overwrite what was loaded.
void tst_OptionsDlg::moveSettingsEndsAsCancelled()
{
    QFETCH(bool, transferred);
    CFwSettings settings;
    COptionsDlg dlg(settings);
    int calls = 0;
    // Replaces the transfer call. Its return tells the dialog whether settings were saved or
    // loaded, and calls counts the button presses.
    dlg.m_fnMoveSettings = [&calls, transferred] {
        ++calls;
        return transferred;
    };
    dlg.show();
    Child<QLineEdit>(dlg, "historyCountEdit")->setText(u"20"_s);
    Child<QPushButton>(dlg, "moveSettingsButton")->click();
    QCOMPARE(calls, 1);
    // A completed transfer closes the dialog; a cancelled one leaves it open.
    QCOMPARE(dlg.isVisible(), !transferred);
    // 10 is what a default CFwSettings holds here. The typed 20 is not stored either way, and
    // nothing is marked dirty.
    QCOMPARE(settings.m_nHistoryCount, 10u);
    QVERIFY(!settings.m_bDirty);
}

void tst_OptionsDlg::enterPressesOk_data()
{
    QTest::addColumn<QByteArray>("focus");
    QTest::addColumn<bool>("click"); // clicked with the mouse, as a user gives it the focus
    QTest::newRow("a button was clicked") << QByteArray("moveSettingsButton") << true;
    QTest::newRow("a button has the focus") << QByteArray("moveSettingsButton") << false;
    QTest::newRow("a field has the focus") << QByteArray("historyCountEdit") << false;
    QTest::newRow("a check box has the focus") << QByteArray("saveLogCheck") << false;
}

// OK is the default button wherever the focus is: Enter on another button must not press that one.
void tst_OptionsDlg::enterPressesOk()
{
    QFETCH(QByteArray, focus);
    QFETCH(bool, click);
    CFwSettings settings;
    COptionsDlg dlg(settings);
    int moves = 0;
    dlg.m_fnMoveSettings = [&moves] {
        ++moves;
        return false;
    };
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // OK must already be the default before any focus change.
    QVERIFY(Child<QPushButton>(dlg, "okButton")->isDefault());
    auto *target = Child<QWidget>(dlg, focus.constData());
    // In the clicked row the mouse click itself presses moveSettingsButton, which calls
    // m_fnMoveSettings once. Its false return keeps the dialog open.
    if (click)
        QTest::mouseClick(target, Qt::LeftButton);
    else
        target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());
    // Counted after the focus step, so only a press caused by Return would raise it.
    const int movesBefore = moves;

    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(moves, movesBefore);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    // Dirty settings show that OK ran its store step, not just a close.
    QVERIFY(settings.m_bDirty);
}

REGISTER_TEST(tst_OptionsDlg)
#include "tst_OptionsDlg.moc"
