// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/FileTime.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/FwStrings.h"
#include "common/ui/AboutDlg.h"
#include "ferrow/gui/CompareDlg.h"
#include "ferrow/gui/DateDialog.h"
#include "ferrow/gui/LabelDlg.h"
#include "ferrow/gui/SizeDialog.h"
#include "tests/support/FindChild.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Clicks near the left edge: a check box stretched by its layout takes clicks only on its
// indicator and text, not in the empty space at its centre.
void Click(const QWidget &dlg, const char *name)
{
    // x is 8 px, or half the width for buttons narrower than 16 px: a 200 px check box is clicked
    // at 8, a 10 px one at 5. y is the vertical centre. When Child returns null, nothing is
    // clicked.
    if (auto *button = Child<QAbstractButton>(dlg, name))
        QTest::mouseClick(button, Qt::LeftButton, {},
                          QPoint(qMin(8, button->width() / 2), button->height() / 2));
}

// Clicks OK and answers any message box the dialog raises; returns its text (empty when none).
QString ClickOkCatchingMessage(QDialog &dlg)
{
    // Stays empty when no box appears. The zero timer below runs inside the box's modal loop and
    // closes it.
    QString message;
    QTimer::singleShot(0, &dlg, [&dlg, &message] {
        if (auto *box = dlg.findChild<QMessageBox *>()) {
            message = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    // OK is pressed by a mouse event through Click rather than by calling click().
    Click(dlg, "okButton");
    // Runs the zero timer when no box opened, so it does not stay pending.
    QCoreApplication::processEvents();
    return message;
}

quint64 LocalFileTime(QDate date, QTime time, int milliseconds = 0)
{
    // The local date and time become whole seconds. Milliseconds are passed on scaled by 1000000,
    // so 500 ms gives 500000000.
    return Platform::FileTimeFromUnix(QDateTime(date, time).toSecsSinceEpoch(),
                                      qint64(milliseconds) * 1000000);
}

QDateTime ShownMoment(const QWidget &dlg)
{
    // The moment the dialog shows, read from its date and time editors.
    return QDateTime(Child<QDateEdit>(dlg, "dateEdit")->date(),
                     Child<QTimeEdit>(dlg, "timeEdit")->time());
}

// Passed through the test data as int and cast back in captions.
enum DialogKind { LabelAdd, LabelRename, Date, Size, Compare, About };

std::unique_ptr<QDialog> MakeDialog(DialogKind kind, CFwSettings &settings)
{
    switch (kind) {
    // A default CLabelDlg opens with the add-sheet caption; the rename case only sets
    // m_strCaption.
    case LabelAdd: return std::make_unique<CLabelDlg>();
    case LabelRename: {
        auto dlg = std::make_unique<CLabelDlg>();
        dlg->m_strCaption = u"Rename Label"_s;
        return dlg;
    }
    case Date: return std::make_unique<CDateDialog>();
    case Size: return std::make_unique<CSizeDialog>();
    case Compare: return std::make_unique<CCompareDlg>(settings);
    case About: return std::make_unique<CAboutDlg>(LoadFwString(IDS_ABOUT_CAPTION), LoadFwString(IDS_ABOUT_VERSION));
    }
    // Reached only for an int outside the listed kinds.
    return nullptr;
}

} // namespace

class tst_SmallDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captions_data();
    void captions();
    void label_data();
    void label();
    void labelTooLong();
    void dateRoundTrip_data();
    void dateRoundTrip();
    void dateShowsNow_data();
    void dateShowsNow();
    void size_data();
    void size();
    void sizeRefused_data();
    void sizeRefused();
    void compare_data();
    void compare();
};

void tst_SmallDialogs::captions_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::newRow("add sheet") << int(LabelAdd) << u"Add Sheet"_s;
    QTest::newRow("rename") << int(LabelRename) << u"Rename Label"_s;
    QTest::newRow("date") << int(Date) << u"Date Setting"_s;
    QTest::newRow("size") << int(Size) << u"Size Setting"_s;
    QTest::newRow("compare") << int(Compare) << u"Compare Listing Options"_s;
    QTest::newRow("about") << int(About) << u"ﾊﾞｰｼﾞｮﾝ情報 Ferrow"_s;
}

// Every dialog opens with its caption, and Esc closes it without a result.
void tst_SmallDialogs::captions()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    CFwSettings settings;
    const auto dlg = MakeDialog(DialogKind(kind), settings);
    dlg->show();
    QCOMPARE(dlg->windowTitle(), caption);
    // Escape must close each dialog as rejected, and the compare dialog must leave the settings
    // clean.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    QVERIFY(!settings.m_bDirty);
}

void tst_SmallDialogs::label_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("typed"); // replaces the selected text
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("label");

    // 40 characters are typed into an empty edit. The edit stops at 32, so the stored label is the
    // first 32.
    const QString forty(40, u'x');
    QTest::newRow("add with empty label") << QString() << QString() << int(Qt::Key_Return)
                                          << int(QDialog::Accepted) << QString();
    // Empty labels are accepted both when adding and when relabelling.
    QTest::newRow("relabel to empty") << u"Backup"_s << QString() << int(Qt::Key_Return)
                                      << int(QDialog::Accepted) << QString();
    // The keypad Enter accepts like Return.
    QTest::newRow("relabel") << u"Backup"_s << u"Photos"_s << int(Qt::Key_Enter)
                             << int(QDialog::Accepted) << u"Photos"_s;
    QTest::newRow("typing stops at 32") << QString() << forty << int(Qt::Key_Return)
                                        << int(QDialog::Accepted) << forty.left(32);
    // Escape rejects, and m_strLabel keeps the initial text even after typing.
    QTest::newRow("cancel keeps label") << u"Backup"_s << u"Photos"_s << int(Qt::Key_Escape)
                                        << int(QDialog::Rejected) << u"Backup"_s;
}

void tst_SmallDialogs::label()
{
    QFETCH(QString, initial);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, result);
    QFETCH(QString, label);

    CLabelDlg dlg;
    dlg.m_strLabel = initial;
    dlg.show();
    auto *edit = Child<QLineEdit>(dlg, "labelEdit");
    QVERIFY(edit);
    QCOMPARE(dlg.focusWidget(), edit);
    QCOMPARE(edit->text(), initial);
    // Delete removes the selected initial text so that typed replaces it; with an empty initial it
    // does nothing.
    QTest::keyClick(edit, Qt::Key_Delete); // the label opens selected
    QTest::keyClicks(edit, typed);
    // The row's key ends the dialog; it must be hidden whichever result it gives.
    QTest::keyClick(edit, Qt::Key(key));
    QCOMPARE(dlg.result(), result);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.m_strLabel, label);
}

// A label longer than the limit (from an imported sheet) is shown whole, refused on OK and
// accepted once shortened.
void tst_SmallDialogs::labelTooLong()
{
    const QString longLabel(33, u'a');
    CLabelDlg dlg;
    dlg.m_strCaption = u"Rename Label"_s;
    dlg.m_strLabel = longLabel;
    dlg.show();
    auto *edit = Child<QLineEdit>(dlg, "labelEdit");
    // The 33-character label is shown whole, even though typing stops at 32.
    QCOMPARE(edit->text(), longLabel);

    // Refused with the length message; the dialog stays open and the stored label is unchanged.
    QCOMPARE(ClickOkCatchingMessage(dlg), u"32 文字以内で入力してください。"_s);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.m_strLabel, longLabel);

    // End then Backspace removes one character, leaving exactly 32, which OK accepts.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(ClickOkCatchingMessage(dlg), QString());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.m_strLabel, longLabel.left(32));
}

void tst_SmallDialogs::dateRoundTrip_data()
{
    QTest::addColumn<QDate>("newDay"); // set in the picker before the buttons; null: untouched
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<quint64>("expected");

    // The dialog is loaded with this moment plus 500 ms; the expected values carry no
    // milliseconds.
    const QDate day(2024, 3, 5);
    const QTime time(14, 30, 15);
    // No change: the result is the same moment with the 500 ms dropped.
    QTest::newRow("unchanged drops milliseconds") << QDate() << QByteArray()
                                                  << LocalFileTime(day, time);
    // Clear sets the time to midnight and keeps whichever date the picker shows.
    QTest::newRow("clear keeps the day") << QDate() << QByteArray("clearButton")
                                         << LocalFileTime(day, QTime(0, 0));
    QTest::newRow("clear keeps a newly chosen day")
        << QDate(2025, 12, 31) << QByteArray("clearButton")
        << LocalFileTime(QDate(2025, 12, 31), QTime(0, 0));
    QTest::newRow("new day keeps the time") << QDate(2023, 7, 1) << QByteArray()
                                            << LocalFileTime(QDate(2023, 7, 1), time);
}

void tst_SmallDialogs::dateRoundTrip()
{
    QFETCH(QDate, newDay);
    QFETCH(QByteArray, button);
    QFETCH(quint64, expected);

    CDateDialog dlg;
    dlg.SetFileTime(LocalFileTime(QDate(2024, 3, 5), QTime(14, 30, 15), 500));
    dlg.show();
    // The editors show whole seconds; the 500 ms is not displayed.
    QCOMPARE(ShownMoment(dlg), QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
    if (newDay.isValid())
        Child<QDateEdit>(dlg, "dateEdit")->setDate(newDay);
    if (!button.isEmpty()) {
        Click(dlg, button.constData());
        // After the button, the date is the new day when one was set, else the loaded one, and the
        // time is 00:00.
        QCOMPARE(Child<QDateEdit>(dlg, "dateEdit")->date(),
                 newDay.isValid() ? newDay : QDate(2024, 3, 5));
        QCOMPARE(Child<QTimeEdit>(dlg, "timeEdit")->time(), QTime(0, 0));
    }
    Click(dlg, "okButton");
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.GetFileTime(), expected);
}

void tst_SmallDialogs::dateShowsNow_data()
{
    QTest::addColumn<quint64>("sheetDate");
    QTest::addColumn<bool>("clickNow");
    // A zero file time opens with the current moment.
    QTest::newRow("sheet without a date") << quint64(0) << false;
    QTest::newRow("Now button") << LocalFileTime(QDate(2001, 2, 3), QTime(4, 5, 6)) << true;
}

void tst_SmallDialogs::dateShowsNow()
{
    QFETCH(quint64, sheetDate);
    QFETCH(bool, clickNow);

    // before and after bracket the shown moment in whole seconds. Both are taken around the
    // dialog, so the check holds even across a second boundary.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    CDateDialog dlg;
    dlg.SetFileTime(sheetDate);
    dlg.show();
    if (clickNow)
        Click(dlg, "nowButton");
    const qint64 shown = ShownMoment(dlg).toSecsSinceEpoch();
    Click(dlg, "okButton");
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    QVERIFY2(shown >= before && shown <= after, qPrintable(ShownMoment(dlg).toString()));
    // OK stores the shown second with a zero fraction.
    QCOMPARE(dlg.GetFileTime(), Platform::FileTimeFromUnix(shown, 0));
}

void tst_SmallDialogs::size_data()
{
    QTest::addColumn<quint32>("mode");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QByteArrayList>("shownChecked");
    QTest::addColumn<QByteArrayList>("clicks");
    QTest::addColumn<QString>("text"); // null: untouched
    QTest::addColumn<quint32>("expectedMode");
    QTest::addColumn<quint32>("expectedValue");

    // As these rows show, the low nibble is the relation (0 larger, 1 equal, 2 smaller) and the
    // high nibble the unit (0 bytes, 1 KB, 2 MB). So 0x22 is smaller in MB and 0x10 larger in KB.
    QTest::newRow("0x22 unchanged") << 0x22u << 100u << QByteArrayList{"smallerRadio", "mbRadio"}
                                    << QByteArrayList{} << QString() << 0x22u << 100u;
    // 4294967295 is the largest quint32 and is accepted.
    QTest::newRow("larger KB, largest value")
        << 0x22u << 100u << QByteArrayList{"smallerRadio", "mbRadio"}
        << QByteArrayList{"largerRadio", "kbRadio"} << u"4294967295"_s << 0x10u << 4294967295u;
    QTest::newRow("equal bytes, zero") << 0x11u << 5u << QByteArrayList{"equalRadio", "kbRadio"}
                                       << QByteArrayList{"equalRadio", "bytesRadio"} << u"0"_s
                                       << 0x01u << 0u;
    // A stored mode out of range must not come back as garbage.
    QTest::newRow("mode out of range") << 0x35u << 9u << QByteArrayList{"largerRadio", "bytesRadio"}
                                       << QByteArrayList{} << QString() << 0x00u << 9u;
}

void tst_SmallDialogs::size()
{
    QFETCH(quint32, mode);
    QFETCH(quint32, value);
    QFETCH(QByteArrayList, shownChecked);
    QFETCH(QByteArrayList, clicks);
    QFETCH(QString, text);
    QFETCH(quint32, expectedMode);
    QFETCH(quint32, expectedValue);

    CSizeDialog dlg;
    dlg.SetSizeFilter(mode, value);
    dlg.show();
    const QList<QRadioButton *> radios = dlg.findChildren<QRadioButton *>();
    // Six radio buttons, three relations and three units; shownChecked lists exactly the two that
    // must be checked.
    QCOMPARE(radios.size(), 6);
    for (const QRadioButton *radio : radios) {
        QCOMPARE(radio->isChecked(), shownChecked.contains(radio->objectName().toLatin1()));
    }
    auto *edit = Child<QLineEdit>(dlg, "valueEdit");
    // The stored value is shown in decimal.
    QCOMPARE(edit->text(), QString::number(value));

    for (const QByteArray &name : clicks)
        Click(dlg, name.constData());
    if (!text.isNull()) {
        // Select all first so the keys replace the shown value.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    QCOMPARE(ClickOkCatchingMessage(dlg), QString());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // A mode out of range such as 0x35 (low nibble 5, high nibble 3) comes back as 0x00, larger in
    // bytes, with its value kept.
    QCOMPARE(dlg.GetSizeMode(), expectedMode);
    QCOMPARE(dlg.m_nValue, expectedValue);
}

void tst_SmallDialogs::sizeRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << u"abc"_s;
    QTest::newRow("negative") << u"-1"_s;
    QTest::newRow("empty") << u""_s;
    QTest::newRow("beyond 32 bits") << u"4294967296"_s;
    // Even a trailing blank after valid digits is refused.
    QTest::newRow("trailing blank") << u"12 "_s;
}

// Text the edit would not let a user type (pasted or set) is still refused on OK.
void tst_SmallDialogs::sizeRefused()
{
    QFETCH(QString, text);

    CSizeDialog dlg;
    dlg.SetSizeFilter(0x22, 100);
    dlg.show();
    auto *edit = Child<QLineEdit>(dlg, "valueEdit");
    // setText bypasses the edit's digit-only typing, so this text reaches the OK check.
    edit->setText(text);

    QCOMPARE(ClickOkCatchingMessage(dlg), LoadFwString(IDS_POSITIVE_INTEGER));
    QVERIFY(dlg.isVisible());
    // m_nValue keeps the loaded 100 after each refusal.
    QCOMPARE(dlg.m_nValue, 100u);

    edit->clear();
    QTest::keyClicks(edit, u"x7"_s); // the edit takes digits only
    QCOMPARE(edit->text(), u"7"_s);
    // Return presses OK from the edit.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.m_nValue, 7u);
}

void tst_SmallDialogs::compare_data()
{
    QTest::addColumn<quint32>("initial");
    QTest::addColumn<QByteArrayList>("toggles");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<quint32>("expected");
    QTest::addColumn<bool>("dirty");

    // From these rows, 12 holds the size and content bits (4 and 8), so clearing both gives 0; all
    // five checks give 31.
    QTest::newRow("all cleared") << 12u << QByteArrayList{"sizeCheck", "contentCheck"}
                                 << QByteArray("okButton") << 0u << true;
    QTest::newRow("all set") << 0u
                             << QByteArrayList{"srcAloneCheck", "dstAloneCheck", "sizeCheck",
                                               "contentCheck", "timeCheck"}
                             << QByteArray("okButton") << 31u << true;
    // Toggling both alone checks flips bits 1 and 2: 0x15 (10101) becomes 0x16 (10110), so each
    // box maps to its own bit.
    QTest::newRow("each bit in place") << 0x15u << QByteArrayList{"srcAloneCheck", "dstAloneCheck"}
                                       << QByteArray("okButton") << 0x16u << true;
    // OK marks the settings dirty even when nothing changed.
    QTest::newRow("unchanged still dirty") << 12u << QByteArrayList{} << QByteArray("okButton")
                                           << 12u << true;
    // Cancel stores nothing: the toggled time bit is dropped and the settings stay clean.
    QTest::newRow("cancel") << 12u << QByteArrayList{"timeCheck"} << QByteArray("cancelButton")
                            << 12u << false;
}

void tst_SmallDialogs::compare()
{
    QFETCH(quint32, initial);
    QFETCH(QByteArrayList, toggles);
    QFETCH(QByteArray, button);
    QFETCH(quint32, expected);
    QFETCH(bool, dirty);

    CFwSettings settings;
    settings.m_nCompare = initial;
    CCompareDlg dlg(settings);
    dlg.show();
    for (const QByteArray &name : toggles)
        Click(dlg, name.constData());
    Click(dlg, button.constData());
    // Both OK and Cancel close the dialog.
    QVERIFY(!dlg.isVisible());
    QCOMPARE(settings.m_nCompare, expected);
    QCOMPARE(settings.m_bDirty, dirty);
}

REGISTER_TEST(tst_SmallDialogs)
#include "tst_SmallDialogs.moc"
