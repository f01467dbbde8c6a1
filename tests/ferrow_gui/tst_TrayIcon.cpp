// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/gui/TrayIcon.h"
#include "ferrow/engine/FwInfoCtrl.h"
#include "ferrow/engine/FwStrings.h"
#include "tests/support/TestRegistry.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Sheet i is labelled "Sheet<i>", runs operation i (wrapping) and carries the Backup mark when
// marks[i] is set.
CFwInfoCtrl MakeSheets(const QList<bool> &marks)
{
    // Each sheet is built whole in this local and then appended to the list, so the list holds one
    // entry per element of marks, in order.
    CFwInfoCtrl sheets;
    for (qsizetype i = 0; i < marks.size(); ++i) {
        CFwInfo sheet;
        sheet.m_strLabel = u"Sheet"_s + QString::number(i);
        // The remainder keeps the operation index below OP_COUNT for any number of sheets; sheet
        // OP_COUNT gets operation 0 again.
        sheet.m_nOpMode = int(i) % OP_COUNT;
        // Every sheet carries OPT_HIDDEN; a true mark adds OPT_BACKUP on top, so the two cases
        // differ only in that one flag.
        sheet.m_nOptions = marks[i] ? OPT_HIDDEN | OPT_BACKUP : OPT_HIDDEN;
        sheets.m_aSheets.append(sheet);
    }
    return sheets;
}

// Every signal of the icon, counted in one list: show, browser, backup set, sheet, exit.
struct SSpies {
    // Each spy starts counting when this object is made, so a test builds it after any set-up that
    // could itself emit.
    explicit SSpies(CTrayIcon &icon)
        : show(&icon, &CTrayIcon::showRequested)
        , browser(&icon, &CTrayIcon::startBrowserRequested)
        , backup(&icon, &CTrayIcon::backupSetRequested)
        , sheet(&icon, &CTrayIcon::sheetRequested)
        , exit(&icon, &CTrayIcon::exitRequested)
    {
    }
    // The order of the list is fixed as show, browser, backup set, sheet, exit, so the tests
    // compare it with five-number literals in that order.
    QList<int> Counts() const
    {
        return {int(show.count()), int(browser.count()), int(backup.count()), int(sheet.count()),
                int(exit.count())};
    }
    QSignalSpy show, browser, backup, sheet, exit;
};

} // namespace

class tst_TrayIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void execMenu_data();
    void execMenu();
    void noExecMenuWithOnlyFirstTab();
    void sheetItemsRunTheirIndexOnly();
    void trayMenuItems_data();
    void trayMenuItems();
    void doubleClickWaitsForOpenMenu_data();
    void doubleClickWaitsForOpenMenu();
    void doubleClickOnlyOpensWindow();
};

// One row per case: the Backup mark of each sheet, the title and tick expected for each listed run
// item, and whether the Backup item may be used.
void tst_TrayIcon::execMenu_data()
{
    QTest::addColumn<QList<bool>>("marks");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<bool>>("ticks");
    QTest::addColumn<bool>("backupEnabled");

    // Three sheets give two run items, Sheet1 and Sheet2, because the first tab gets no item;
    // Sheet1 is ticked because only its mark is set.
    QTest::newRow("mark on a later sheet") << QList<bool>{false, true, false}
                                           << QStringList{u"Copy Sheet1"_s, u"Sync Sheet2"_s}
                                           << QList<bool>{true, false} << true;
    // The only mark sits on the first tab, which has no item of its own, yet the Backup item is
    // still enabled by it.
    QTest::newRow("mark only on the first tab") << QList<bool>{true, false} << QStringList{u"Copy Sheet1"_s}
                                                << QList<bool>{false} << true;
    // No mark anywhere, so nothing is ticked and the Backup item is disabled.
    QTest::newRow("no mark") << QList<bool>{false, false, false}
                             << QStringList{u"Copy Sheet1"_s, u"Sync Sheet2"_s} << QList<bool>{false, false}
                             << false;
}

void tst_TrayIcon::execMenu()
{
    QFETCH(QList<bool>, marks);
    QFETCH(QStringList, titles);
    QFETCH(QList<bool>, ticks);
    QFETCH(bool, backupEnabled);

    const CFwInfoCtrl sheets = MakeSheets(marks);
    CTrayIcon icon(QIcon(), [&sheets]() -> const CFwInfoCtrl & { return sheets; });
    const std::unique_ptr<QMenu> pMenu = icon.BuildExecMenu(sheets);
    QVERIFY(pMenu);

    const QList<QAction *> actions = pMenu->actions();
    // The menu is one item per listed sheet, a separator, then the Backup item: for the first row,
    // 2 + 2 = 4 actions.
    QCOMPARE(actions.size(), titles.size() + 2);
    for (qsizetype i = 0; i < titles.size(); ++i) {
        QCOMPARE(actions[i]->text(), titles[i]);
        QCOMPARE(actions[i]->isChecked(), ticks[i]);
        QVERIFY(actions[i]->isEnabled());
    }
    QVERIFY(actions[titles.size()]->isSeparator());
    QAction *pBackup = actions.last();
    QCOMPARE(pBackup->text(), LoadFwString(IDS_TRAY_RUN_BACKUP_SET));
    QCOMPARE(pBackup->isEnabled(), backupEnabled);

    // The spies come after the menu is built, so only the trigger below can raise a count.
    SSpies spies(icon);
    pBackup->trigger();
    // A disabled Backup item must emit nothing, so the expected backup count follows
    // backupEnabled.
    QCOMPARE(spies.Counts(), (QList<int>{0, 0, backupEnabled ? 1 : 0, 0, 0}));
}

void tst_TrayIcon::noExecMenuWithOnlyFirstTab()
{
    // A single sheet is the first tab, which gets no run item, so no run menu can be built.
    const CFwInfoCtrl sheets = MakeSheets({true});
    CTrayIcon icon(QIcon(), [&sheets]() -> const CFwInfoCtrl & { return sheets; });
    QVERIFY(!icon.BuildExecMenu(sheets));

    // A left click only schedules the run menu; the wait below lets that schedule run out before
    // checking that nothing opened.
    icon.OnActivated(QSystemTrayIcon::Trigger);
    QTRY_VERIFY(!icon.IsExecMenuPending());
    QVERIFY(!icon.ExecMenu());
    QVERIFY(!icon.IsMenuOpen());
}

void tst_TrayIcon::sheetItemsRunTheirIndexOnly()
{
    // Indexes 0 to 33: the last one is past the final run command.
    const CFwInfoCtrl sheets = MakeSheets(QList<bool>(34, false));
    CTrayIcon icon(QIcon(), [&sheets]() -> const CFwInfoCtrl & { return sheets; });
    const std::unique_ptr<QMenu> pMenu = icon.BuildExecMenu(sheets);
    QVERIFY(pMenu);
    const QList<QAction *> actions = pMenu->actions();
    // Sheets 1 to 33 are listed, so there are 33 run items plus the separator and the Backup item;
    // item k stands for sheet k + 1.
    QCOMPARE(actions.size(), 33 + 2);
    QCOMPARE(actions[32]->text(), sheets.GetSheet(33).FormatTitle());

    QSignalSpy spy(&icon, &CTrayIcon::sheetRequested);
    actions[0]->trigger();
    actions[31]->trigger();
    actions[32]->trigger();
    // Items 0 and 31 emit the indexes 1 and 32; item 32, for sheet 33, emits nothing, so only two
    // signals arrive.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy[0].at(0).toInt(), 1);
    QCOMPARE(spy[1].at(0).toInt(), 32);
}

void tst_TrayIcon::trayMenuItems_data()
{
    // Each row names a tray menu position, the string id of its text and the signal counts its
    // trigger must give.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("textId");
    QTest::addColumn<QList<int>>("counts");

    QTest::newRow("open") << 0 << int(IDS_TRAY_OPEN) << QList<int>{1, 0, 0, 0, 0};
    QTest::newRow("start the browser") << 1 << int(IDS_TRAY_START_BROWSER) << QList<int>{0, 1, 0, 0, 0};
    QTest::newRow("exit") << 3 << int(IDS_TRAY_EXIT) << QList<int>{0, 0, 0, 0, 1};
}

void tst_TrayIcon::trayMenuItems()
{
    QFETCH(int, position);
    QFETCH(int, textId);
    QFETCH(QList<int>, counts);

    const CFwInfoCtrl sheets = MakeSheets({false, false});
    CTrayIcon icon(QIcon(), [&sheets]() -> const CFwInfoCtrl & { return sheets; });
    // The tray menu is open, start browser, a separator at position 2, then exit, so position 2
    // has no row.
    const QList<QAction *> actions = icon.TrayMenu()->actions();
    QCOMPARE(actions.size(), 4);
    QVERIFY(actions[2]->isSeparator());
    QCOMPARE(actions[position]->text(), LoadFwString(textId));

    SSpies spies(icon);
    actions[position]->trigger();
    QCOMPARE(spies.Counts(), counts);
}

void tst_TrayIcon::doubleClickWaitsForOpenMenu_data()
{
    QTest::addColumn<bool>("runMenu");
    QTest::newRow("run menu") << true;
    QTest::newRow("tray menu") << false;
}

void tst_TrayIcon::doubleClickWaitsForOpenMenu()
{
    QFETCH(bool, runMenu);

    const CFwInfoCtrl sheets = MakeSheets({false, true});
    CTrayIcon icon(QIcon(), [&sheets]() -> const CFwInfoCtrl & { return sheets; });
    SSpies spies(icon);

    // No menu open: the window opens at once.
    icon.OnActivated(QSystemTrayIcon::DoubleClick);
    QCOMPARE(spies.show.count(), 1);

    QMenu *pMenu = nullptr;
    if (runMenu) {
        // The run menu opens after a delay, not inside OnActivated, so the test waits until it
        // exists.
        icon.OnActivated(QSystemTrayIcon::Trigger);
        QTRY_VERIFY(icon.ExecMenu());
        pMenu = icon.ExecMenu();
        // A second left click leaves the open menu alone.
        icon.OnActivated(QSystemTrayIcon::Trigger);
        QCOMPARE(icon.ExecMenu(), pMenu);
    } else {
        pMenu = icon.TrayMenu();
        pMenu->popup(QPoint(10, 10));
    }
    QVERIFY(pMenu->isVisible());
    QVERIFY(icon.IsMenuOpen());

    // While a menu is open the double click is only remembered; processing events proves it is not
    // acted on yet.
    icon.OnActivated(QSystemTrayIcon::DoubleClick);
    QCoreApplication::processEvents();
    QCOMPARE(spies.show.count(), 1);

    // Closing the menu hands the remembered double click on, which shows the window a second time.
    pMenu->hide();
    QVERIFY(!icon.IsMenuOpen());
    QTRY_COMPARE(spies.show.count(), 2);
    // Remembered once: a later close adds nothing.
    pMenu->popup(QPoint(10, 10));
    pMenu->hide();
    QCoreApplication::processEvents();
    QCOMPARE(spies.show.count(), 2);
}

// The platform reports a double click as a click and then a double click; the click alone must
// not put the run menu under the pointer, where the second click would choose its first sheet.
void tst_TrayIcon::doubleClickOnlyOpensWindow()
{
    const CFwInfoCtrl sheets = MakeSheets({false, true, false});
    CTrayIcon icon(QIcon(), [&sheets]() -> const CFwInfoCtrl & { return sheets; });
    SSpies spies(icon);

    // Click and double click arrive back to back, as the platform sends them for one double click.
    icon.OnActivated(QSystemTrayIcon::Trigger);
    icon.OnActivated(QSystemTrayIcon::DoubleClick);
    QCoreApplication::processEvents();
    // Only the show signal fired: no sheet was run by the second click.
    QCOMPARE(spies.Counts(), (QList<int>{1, 0, 0, 0, 0}));
    QVERIFY(!icon.IsMenuOpen());
    QVERIFY(!icon.ExecMenu());
    // Nothing is left to open the menu later either.
    QVERIFY(!icon.IsExecMenuPending());

    // A single click still opens the run menu, once the double-click time is over.
    icon.OnActivated(QSystemTrayIcon::Trigger);
    // The run menu still waits out the double-click time, so right after the click it is not open
    // yet.
    QVERIFY(!icon.IsMenuOpen());
    QTRY_VERIFY(icon.IsMenuOpen());
    QVERIFY(icon.ExecMenu() && icon.ExecMenu()->isVisible());
    icon.ExecMenu()->hide();
    // Opening and closing the menu alone emits nothing further.
    QCOMPARE(spies.Counts(), (QList<int>{1, 0, 0, 0, 0}));
}

REGISTER_TEST(tst_TrayIcon)
#include "tst_TrayIcon.moc"
