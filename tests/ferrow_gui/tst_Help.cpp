// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/ProfileStore.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/FwStrings.h"
#include "ferrow/gui/FerrowDlg.h"
#include "common/ui/HelpWindow.h"
#include "ferrow/gui/OptionsDlg.h"
#include "tests/support/FindChild.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using namespace Qt::StringLiterals;

namespace {

// Every help window of the process, wherever it is parented.
QList<QTextBrowser *> HelpWindows()
{
    QList<QTextBrowser *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *browser = qobject_cast<QTextBrowser *>(widget);
            browser && browser->objectName() == u"helpBrowser")
            windows.append(browser);
    }
    return windows;
}

QTextBrowser *OnlyHelpWindow()
{
    const QList<QTextBrowser *> windows = HelpWindows();
    return windows.size() == 1 ? windows.front() : nullptr;
}

} // namespace

class tst_Help : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void mainDialogHelpShowsManual();
    void optionsHelpOpensOptionsTopic();
    void secondCallReusesWindow();
    void opensOnScreen_data();
    void opensOnScreen();
};

void tst_Help::cleanup()
{
    for (QTextBrowser *browser : HelpWindows())
        browser->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_Help::mainDialogHelpShowsManual()
{
    QTemporaryDir dir;
    const std::unique_ptr<CSettingsProfileStore> store =
        CSettingsProfileStore::OpenIniFile(dir.filePath(u"ferrow.ini"_s));
    CFerrowDlg dialog(*store);
    dialog.show();

    Child(dialog, "helpButton")->click();

    QTextBrowser *help = OnlyHelpWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), LoadFwString(IDS_HELP_CAPTION));
    // The page came from the embedded resource, not an empty document.
    QVERIFY(help->toPlainText().contains(u"Gather"_s));
    QCOMPARE(help->verticalScrollBar()->value(), 0);
}

void tst_Help::optionsHelpOpensOptionsTopic()
{
    QWidget owner;
    owner.show();
    CFwSettings settings;
    QPointer<QTextBrowser> help;
    {
        COptionsDlg dialog(settings, &owner);
        dialog.show();
        Child(dialog, "helpButton")->click();

        help = OnlyHelpWindow();
        QVERIFY(help);
        QCOMPARE(help->source().fragment(), u"options"_s);
        QVERIFY(help->verticalScrollBar()->value() > 0);
        // A child of the dialog, so the dialog's modality does not block it.
        QCOMPARE(help->parentWidget(), &dialog);
        dialog.reject();
    }
    // The manual outlives the dialog that opened it and goes back to the dialog's owner.
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->parentWidget(), &owner);
}

void tst_Help::secondCallReusesWindow()
{
    QWidget owner;
    owner.show();
    ShowHelp(&owner, HELP_PAGE_FERROW, u"options"_s);
    QPointer<QTextBrowser> first = OnlyHelpWindow();
    QVERIFY(first);
    QVERIFY(first->verticalScrollBar()->value() > 0);

    ShowHelp(&owner, HELP_PAGE_FERROW);
    QCOMPARE(OnlyHelpWindow(), first.data());
    QCOMPARE(first->verticalScrollBar()->value(), 0);

    QVERIFY(QTest::qWaitForWindowActive(first));
    QTest::keyClick(first, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    ShowHelp(&owner, HELP_PAGE_FERROW);
    QVERIFY(OnlyHelpWindow());
}

void tst_Help::opensOnScreen_data()
{
    QTest::addColumn<QPoint>("ownerPos"); // relative to the free area's top left
    QTest::newRow("owner in the middle") << QPoint(200, 150);
    QTest::newRow("owner at the top left") << QPoint(0, 0);
}

// The whole window, title bar and frame included, opens inside the screen's free area, over the
// window that asked for it.
void tst_Help::opensOnScreen()
{
    QFETCH(QPoint, ownerPos);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.resize(300, 200);
    owner.move(area.topLeft() + ownerPos);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    ShowHelp(&owner, HELP_PAGE_FERROW);
    QTextBrowser *help = OnlyHelpWindow();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    const QRect frame = help->frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(u"%1,%2 %3x%4"_s.arg(frame.x()).arg(frame.y())
                                                  .arg(frame.width()).arg(frame.height())));
    // Centred over the owner as far as the screen allows, give or take the frame's width.
    QRect expected(QPoint(), frame.size());
    expected.moveCenter(owner.frameGeometry().center());
    expected.moveLeft(qBound(area.left(), expected.left(), area.right() + 1 - expected.width()));
    expected.moveTop(qBound(area.top(), expected.top(), area.bottom() + 1 - expected.height()));
    const QSize border = frame.size() - help->size();
    const QPoint offset = frame.topLeft() - expected.topLeft();
    QVERIFY2(qAbs(offset.x()) <= border.width() && qAbs(offset.y()) <= border.height(),
             qPrintable(u"off by %1,%2"_s.arg(offset.x()).arg(offset.y())));
}

REGISTER_TEST(tst_Help)
#include "tst_Help.moc"
