// SPDX-License-Identifier: GPL-3.0-or-later
// The message boxes of the copy tool's dialogs carry the program's caption, wherever they come
// from.
#include "common/platform/ProfileStore.h"
#include "ferrow/engine/FwInfoCtrl.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/FwStrings.h"
#include "ferrow/gui/FerrowGuiApp.h"
#include "ferrow/gui/LabelDlg.h"
#include "ferrow/gui/OptionsDlg.h"
#include "ferrow/gui/SizeDialog.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/FindChild.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs act and answers every message box it raises: the export/import question with "load",
// any other box with its default. Returns the captions of the answered boxes but the question.
QStringList MessageCaptions(const std::function<void()> &act)
{
    // Collected in the order the boxes are answered; the load question never adds an entry.
    QStringList captions;
    // The timer polls every 10 ms because each box runs its own modal loop inside act. A running
    // timer keeps firing inside that nested loop, so the boxes are answered while act is still
    // blocked.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&captions] {
        // A tick is ignored until a later one when there is no modal widget, when the modal widget
        // is not a message box, or when the box is not yet shown.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        for (QAbstractButton *button : box->buttons()) {
            // The question is recognised only by a button whose text equals the loaded
            // IDS_TRANSFER_LOAD string; clicking it answers the box without recording its caption.
            if (button->text() == LoadFwString(IDS_TRANSFER_LOAD)) {
                button->click();
                return;
            }
        }
        captions.append(box->windowTitle());
        // done ends the box's modal loop, so control returns to the code in act that raised it.
        box->done(QMessageBox::Ok);
    });
    poll.start(10);
    // act runs synchronously; poll is destroyed on return, which stops the polling.
    act();
    return captions;
}

} // namespace

class tst_MessageCaptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void caption_data();
    void caption();

private:
    QString m_strAppName;
};

void tst_MessageCaptions::initTestCase()
{
    // Saved before the copy tool's start so that cleanupTestCase can put back the name the other
    // tests began with.
    m_strAppName = QCoreApplication::applicationName();
    // The copy tool's start, as the program makes it before any dialog exists.
    CFerrowGuiApp app;
}

void tst_MessageCaptions::cleanupTestCase()
{
    QCoreApplication::setApplicationName(m_strAppName);
}

void tst_MessageCaptions::caption_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("options: number out of range") << u"options"_s;
    QTest::newRow("label: too long") << u"label"_s;
    QTest::newRow("size: not a number") << u"size"_s;
    QTest::newRow("settings import: no file") << u"import"_s;
}

void tst_MessageCaptions::caption()
{
    QFETCH(QString, source);
    RunnerTest::Environment env;
    // With the settings file gone, the import row has nothing to load and raises its no-file box.
    QFile::remove(GetProgramFilePath(u"ferrow.ini"_s));
    CFwSettings settings;
    CFwInfoCtrl sheets;
    sheets.AddDefaultSheet();

    const QStringList captions = MessageCaptions([&] {
        if (source == u"options"_s) {
            COptionsDlg dialog(settings);
            dialog.show();
            Child<QLineEdit>(dialog, "hourEdit")->setText(u"24"_s);
            Child<QPushButton>(dialog, "okButton")->click();
        } else if (source == u"label"_s) {
            CLabelDlg dialog;
            // 33 characters, one more than the label dialog accepts.
            dialog.m_strLabel = QString(33, u'a');
            dialog.show();
            Child<QPushButton>(dialog, "okButton")->click();
        } else if (source == u"size"_s) {
            CSizeDialog dialog;
            dialog.show();
            Child<QLineEdit>(dialog, "valueEdit")->setText(u"x"_s);
            Child<QPushButton>(dialog, "okButton")->click();
        } else {
            QWidget owner;
            owner.show();
            RunSettingsTransferBox(&owner, settings, sheets, {});
        }
    });
    // Exactly one caption is expected: the one box each source raises besides the load question,
    // titled with IDS_APP_NAME. No box at all, or a second box, fails the comparison too.
    QCOMPARE(captions, QStringList{LoadFwString(IDS_APP_NAME)});
}

REGISTER_TEST(tst_MessageCaptions)
#include "tst_MessageCaptions.moc"
