// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PromptHandler.h"
#include "common/ui/ErrorDlg.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// How a row answers the dialog: clicking a named button, pressing a key on it, or closing the
// window.
enum Way { Click, Key, CloseBox };

// Renders the style's standard icon at message-box icon size, so it can be compared pixel for
// pixel with the icon label's pixmap.
QImage StandardIconImage(const QWidget &dlg, QStyle::StandardPixmap which)
{
    const int size = dlg.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dlg);
    return dlg.style()->standardIcon(which, nullptr, &dlg).pixmap(size).toImage();
}

QString ButtonText(const QWidget &dlg, const char *name)
{
    // A missing button shows up as "(missing)" in the compared list instead of a null dereference.
    const auto *button = dlg.findChild<QPushButton *>(QLatin1String(name));
    return button ? button->text() : u"(missing)"_s;
}

} // namespace

class tst_ErrorDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textsAndIcon_data();
    void textsAndIcon();
    void answers_data();
    void answers();
};

void tst_ErrorDlg::textsAndIcon_data()
{
    QTest::addColumn<bool>("errorMode");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("icon");

    // Buttons are listed as yesButton, toAllButton, noButton, cancelButton, the order ButtonText
    // reads them below; error mode labels them for Skip and Retry and uses the critical icon.
    QTest::newRow("general error") << true
                                   << QStringList{u"&Skip"_s, u"Skip to &All"_s, u"&Retry"_s,
                                                  u"&Cancel"_s}
                                   << int(QStyle::SP_MessageBoxCritical);
    QTest::newRow("specific question") << false
                                       << QStringList{u"&Yes"_s, u"Yes to &All"_s, u"&No"_s,
                                                      u"&Cancel"_s}
                                       << int(QStyle::SP_MessageBoxWarning);
}

void tst_ErrorDlg::textsAndIcon()
{
    QFETCH(bool, errorMode);
    QFETCH(QStringList, buttons);
    QFETCH(int, icon);

    CErrorDlg dlg;
    const auto *iconLabel = dlg.findChild<QLabel *>(u"iconLabel"_s);
    QVERIFY(iconLabel);
    // A dialog whose fields were never set must show these placeholder texts.
    QCOMPARE(dlg.findChild<QLabel *>(u"fileNameLabel"_s)->text(), u"filename"_s);
    QCOMPARE(dlg.findChild<QLabel *>(u"messageLabel"_s)->text(), u"error"_s);

    // The same dialog shown first in the other mode must not keep that mode's texts or icon.
    dlg.m_bErrorMode = !errorMode;
    // Opening and rejecting once in the other mode first means the second open must replace, not
    // keep, the earlier texts, buttons and icon.
    dlg.open();
    dlg.reject();

    dlg.m_strCaption = u"Copy Error (32)"_s;
    dlg.m_strFileName = u"sub/report.txt"_s;
    dlg.m_strMessage = u"The file is in use by another process."_s;
    dlg.m_bErrorMode = errorMode;
    dlg.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    QCOMPARE(dlg.windowTitle(), u"Copy Error (32)"_s);
    QCOMPARE(dlg.findChild<QLabel *>(u"fileNameLabel"_s)->text(), u"sub/report.txt"_s);
    QCOMPARE(dlg.findChild<QLabel *>(u"messageLabel"_s)->text(),
             u"The file is in use by another process."_s);
    const QStringList shown{ButtonText(dlg, "yesButton"), ButtonText(dlg, "toAllButton"),
                            ButtonText(dlg, "noButton"), ButtonText(dlg, "cancelButton")};
    QCOMPARE(shown, buttons);
    // The first button is the default in both modes, so Return answers Skip or Yes.
    QVERIFY(dlg.findChild<QPushButton *>(u"yesButton"_s)->isDefault());

    const QImage expected = StandardIconImage(dlg, QStyle::StandardPixmap(icon));
    const QImage other = StandardIconImage(dlg, errorMode ? QStyle::SP_MessageBoxWarning
                                                          : QStyle::SP_MessageBoxCritical);
    // Guards the pixel comparison: a style drawing both icons alike would let a wrong icon pass.
    QVERIFY2(expected != other, "the style draws both icons alike; the check below proves nothing");
    QCOMPARE(iconLabel->pixmap().toImage(), expected);
    dlg.reject();
}

void tst_ErrorDlg::answers_data()
{
    QTest::addColumn<bool>("errorMode");
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");

    QTest::newRow("Yes") << false << int(Click) << u"yesButton"_s << 0 << IDYES;
    QTest::newRow("Yes to All") << false << int(Click) << u"toAllButton"_s << 0 << ID_TOALL;
    QTest::newRow("No") << false << int(Click) << u"noButton"_s << 0 << IDNO;
    QTest::newRow("Cancel") << false << int(Click) << u"cancelButton"_s << 0 << IDCANCEL;
    // Error mode keeps the same codes per button: Retry is noButton and gives IDNO.
    QTest::newRow("Skip") << true << int(Click) << u"yesButton"_s << 0 << IDYES;
    QTest::newRow("Skip to All") << true << int(Click) << u"toAllButton"_s << 0 << ID_TOALL;
    QTest::newRow("Retry") << true << int(Click) << u"noButton"_s << 0 << IDNO;
    // key is read only for Key rows; Esc and the close box both must give IDCANCEL, whatever the
    // mode.
    QTest::newRow("Esc") << true << int(Key) << QString() << int(Qt::Key_Escape) << IDCANCEL;
    QTest::newRow("Return takes the default") << false << int(Key) << QString()
                                              << int(Qt::Key_Return) << IDYES;
    QTest::newRow("close box") << false << int(CloseBox) << QString() << 0 << IDCANCEL;
}

void tst_ErrorDlg::answers()
{
    QFETCH(bool, errorMode);
    QFETCH(int, way);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, expected);

    CErrorDlg dlg;
    dlg.m_strCaption = u"Delete Error (5)"_s;
    dlg.m_strFileName = u"a.txt"_s;
    dlg.m_bErrorMode = errorMode;
    dlg.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    if (way == Click) {
        auto *pushButton = dlg.findChild<QPushButton *>(button);
        QVERIFY(pushButton);
        QTest::mouseClick(pushButton, Qt::LeftButton);
    } else if (way == Key) {
        QTest::keyClick(&dlg, Qt::Key(key));
    } else {
        // close() goes through the same close event the title bar's close box sends.
        dlg.close();
    }
    // Every way of answering must both hide the dialog and leave its code in result().
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), expected);
}

REGISTER_TEST(tst_ErrorDlg)
#include "tst_ErrorDlg.moc"
