// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/ProfileStore.h"
#include "common/ui/HistComboBox.h"
#include "common/ui/TabCtrlEx.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/gui/DateDialog.h"
#include "ferrow/gui/FerrowDlg.h"
#include "ferrow/gui/LabelDlg.h"
#include "ferrow/gui/LogDlg.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/FindChild.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;
using namespace RunnerTest;

namespace {

QStringList TabTexts(const CFerrowDlg &dialog)
{
    // Reads the texts in the tab bar's visible order, which is the order the dialog shows its
    // sheets.
    const QTabBar *tabs = Child<QTabBar>(dialog, "tabs");
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// Named sheets default to OPT_HIDDEN alone, the same options a fresh work sheet has, so they
// differ from it only by label.
CFwInfo NamedSheet(const QString &label, quint32 options = OPT_HIDDEN)
{
    CFwInfo sheet;
    sheet.m_strLabel = label;
    sheet.m_nOptions = options;
    return sheet;
}

// Closes every run window once its run has finished, as the user would with its Close button,
// and counts them; a run that should not have started then shows up instead of hanging the test.
class RunWindowCloser : public QObject
{
public:
    RunWindowCloser()
    {
        // Polls every 10 ms, because the run window is modal and its exec loop keeps running this
        // timer's events.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *log = qobject_cast<CLogDlg *>(QApplication::activeModalWidget());
            // Skips the case where no run window is up, the window was already closed once, or its
            // run or worker has not finished. m_pLast stops one window from being counted twice
            // while its close is still in progress.
            if (!log || log == m_pLast || !log->IsFinished() || log->IsWorkerRunning())
                return;
            m_pLast = log;
            ++m_nClosed;
            // On the run window the close button is the one named cancelButton.
            Child<QPushButton>(*log, "cancelButton")->click();
        });
        m_timer.start(10);
    }
    // The number of run windows closed so far; tests compare it with the runs they expect to
    // start.
    int m_nClosed = 0;

private:
    QTimer m_timer;
    // Used only to compare addresses, never dereferenced.
    const CLogDlg *m_pLast = nullptr;
};

// Handles the next modal dialog of type T once it is up.
template <typename T>
void WithNextDialog(std::function<void(T &)> handle)
{
    // A zero-delay single shot fires from the next event loop pass, which the modal dialog's exec
    // runs, so the dialog is up by then. A QVERIFY failure inside the lambda returns only from the
    // lambda, but the failure is still recorded.
    QTimer::singleShot(0, [handle] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        handle(*dialog);
    });
}

// Answers the next label dialog with text, or cancels it when text is null.
void AnswerLabelDialog(const QString &text)
{
    WithNextDialog<CLabelDlg>([text](CLabelDlg &dialog) {
        // Only a null string cancels; an empty but non-null string would be typed in and
        // confirmed.
        if (text.isNull()) {
            dialog.reject();
            return;
        }
        Child<QLineEdit>(dialog, "labelEdit")->setText(text);
        Child<QPushButton>(dialog, "okButton")->click();
    });
}

void ChooseOperation(CFerrowDlg &dialog, int opMode)
{
    // The combo index is used as the op mode, so the items must be in op-mode order.
    auto *combo = Child<QComboBox>(dialog, "operationCombo");
    combo->setCurrentIndex(opMode);
    // setCurrentIndex does not emit activated, which comes only from user action; emitting it by
    // hand runs the dialog's handler as a user's choice would.
    Q_EMIT combo->activated(opMode);
}

} // namespace

class tst_FerrowDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void operationStates_data();
    void operationStates();
    void storeDropsBitsOfDisabledBoxes_data();
    void storeDropsBitsOfDisabledBoxes();
    void addTurnsFirstTabIntoSheet();
    void renameSheet();
    void modifiedAfterNeedsDate();
    void deleteSheet_data();
    void deleteSheet();
    void moveLimits_data();
    void moveLimits();
    void moveAndTabKeys();
    void multiRowTabsResizeDialog();
    void listingRunsThroughRunWindow();
    void refusedRuns_data();
    void refusedRuns();
    void namesDifferingInCaseRun();
    void backupSetSkipsFirstTab();
    void browserArguments_data();
    void browserArguments();
    void browserMissingOpensSystemPicker();
    void folderHandBack_data();
    void folderHandBack();
    void closeSavesEverything_data();
    void closeSavesEverything();
    void enterAlwaysCloses_data();
    void enterAlwaysCloses();
    void hiddenRunShowsDialogWithoutTray_data();
    void hiddenRunShowsDialogWithoutTray();

private:
    // A dialog over the sheets given, the first being the work sheet, with index active.
    CFerrowDlg &MakeDialog(const QList<CFwInfo> &sheets = {}, int active = 0);

    // Provides the scripted prompt (m_prompt) that queues answers and records each message shown.
    std::unique_ptr<Environment> m_env;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CSettingsProfileStore> m_store;
    std::unique_ptr<CFerrowDlg> m_dialog;
};

void tst_FerrowDlg::init()
{
    m_env = std::make_unique<Environment>();
    m_dir = std::make_unique<QTemporaryDir>();
    // Each test gets its own ini file in a fresh directory, so nothing saved by one test reaches
    // the next.
    m_store = CSettingsProfileStore::OpenIniFile(m_dir->filePath(u"ferrow.ini"_s));
}

void tst_FerrowDlg::cleanup()
{
    // The dialog is destroyed first because it was built over *m_store; the store goes before its
    // directory, and the environment goes last.
    m_dialog.reset();
    m_store.reset();
    m_dir.reset();
    m_env.reset();
}

CFerrowDlg &tst_FerrowDlg::MakeDialog(const QList<CFwInfo> &sheets, int active)
{
    // The dialog loads from the store; on an empty file it starts with a single "Untitled" work
    // sheet, as addTurnsFirstTabIntoSheet shows.
    m_dialog = std::make_unique<CFerrowDlg>(*m_store);
    if (!sheets.isEmpty()) {
        m_dialog->m_aSheets = sheets;
        m_dialog->m_nActive = active;
        // After the sheet list and active index are replaced directly, ReInit rebuilds the tabs
        // and controls from them.
        m_dialog->ReInit();
    }
    // As if freshly loaded from the store.
    m_dialog->m_bDirty = false;
    m_dialog->show();
    return *m_dialog;
}

void tst_FerrowDlg::operationStates_data()
{
    // Each row gives the op mode and whether each control that depends on the operation should be
    // enabled.
    QTest::addColumn<int>("opMode");
    QTest::addColumn<bool>("target");
    QTest::addColumn<bool>("noOverwrite");
    QTest::addColumn<bool>("overwriteOnly");
    QTest::addColumn<bool>("byTargetSubdir");
    QTest::addColumn<bool>("compareOptions");

    QTest::newRow("Update") << int(OP_UPDATE) << true << false << true << true << false;
    QTest::newRow("Copy") << int(OP_COPY) << true << true << true << true << false;
    QTest::newRow("Sync") << int(OP_SYNC) << true << true << true << true << false;
    QTest::newRow("Move") << int(OP_MOVE) << true << true << true << true << false;
    QTest::newRow("Delete") << int(OP_DELETE) << false << false << false << false << false;
    QTest::newRow("Gather") << int(OP_GATHER) << true << true << false << false << false;
    QTest::newRow("Compare") << int(OP_COMPARE) << true << false << false << true << true;
    QTest::newRow("Find") << int(OP_FIND) << false << false << false << false << false;
}

void tst_FerrowDlg::operationStates()
{
    QFETCH(int, opMode);
    QFETCH(bool, target);
    QFETCH(bool, noOverwrite);
    QFETCH(bool, overwriteOnly);
    QFETCH(bool, byTargetSubdir);
    QFETCH(bool, compareOptions);

    // Reached both by loading a sheet and by choosing the operation in the box.
    CFwInfo sheet;
    sheet.m_nOpMode = opMode;
    CFerrowDlg &dialog = MakeDialog({sheet});
    // The first pass checks the state as loaded from the sheet; the second checks it after
    // switching away and back through the combo.
    for (int pass = 0; pass < 2; ++pass) {
        QCOMPARE(Child<QWidget>(dialog, "targetCombo")->isEnabled(), target);
        QCOMPARE(Child<QWidget>(dialog, "targetBrowseButton")->isEnabled(), target);
        // isEnabledTo(&dialog) judges the box only up to the dialog.
        QCOMPARE(Child<QWidget>(dialog, "targetFtpCheck")->isEnabledTo(&dialog), target);
        QCOMPARE(Child<QWidget>(dialog, "noOverwriteCheck")->isEnabled(), noOverwrite);
        QCOMPARE(Child<QWidget>(dialog, "overwriteOnlyCheck")->isEnabled(), overwriteOnly);
        QCOMPARE(Child<QWidget>(dialog, "byTargetSubdirCheck")->isEnabled(), byTargetSubdir);
        QCOMPARE(Child<QWidget>(dialog, "compareOptionsButton")->isEnabled(), compareOptions);
        QVERIFY(Child<QWidget>(dialog, "sourceCombo")->isEnabled());
        // No date on the sheet: Modified After cannot be ticked.
        QVERIFY(!Child<QWidget>(dialog, "modifiedAfterCheck")->isEnabled());
        // Moves four places along to a different operation, wrapping at OP_COUNT, and then back
        // again.
        ChooseOperation(dialog, (opMode + 4) % OP_COUNT);
        ChooseOperation(dialog, opMode);
    }
}

void tst_FerrowDlg::storeDropsBitsOfDisabledBoxes_data()
{
    QTest::addColumn<int>("opBefore");
    QTest::addColumn<int>("opAfter");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<quint64>("date");
    QTest::addColumn<quint32>("expected");

    // OPT_HIDDEN comes from the default sheet, and every row ticks subdirs, so these two bits are
    // always expected to stay.
    const quint32 kept = OPT_HIDDEN | OPT_SUBDIRS;
    const QStringList both = {u"subdirsCheck"_s};
    // Update disables "no overwrite", so its bit is dropped when the sheet is stored.
    QTest::newRow("no overwrite, Copy to Update")
        << int(OP_COPY) << int(OP_UPDATE) << (both + QStringList{u"noOverwriteCheck"_s})
        << quint64(0) << kept;
    QTest::newRow("no overwrite stays on Move")
        << int(OP_COPY) << int(OP_MOVE) << (both + QStringList{u"noOverwriteCheck"_s})
        << quint64(0) << (kept | OPT_NO_OVERWRITE);
    QTest::newRow("target boxes, Copy to Delete")
        << int(OP_COPY) << int(OP_DELETE)
        << (both + QStringList{u"overwriteOnlyCheck"_s, u"byTargetSubdirCheck"_s, u"targetFtpCheck"_s})
        << quint64(0) << kept;
    // Gather disables "overwrite only" but keeps "no overwrite" enabled, so only the second bit
    // remains.
    QTest::newRow("overwrite only, Copy to Gather")
        << int(OP_COPY) << int(OP_GATHER)
        << (both + QStringList{u"overwriteOnlyCheck"_s, u"noOverwriteCheck"_s})
        << quint64(0) << (kept | OPT_NO_OVERWRITE);
    QTest::newRow("masks and backup kept on Find")
        << int(OP_COPY) << int(OP_FIND)
        << (both + QStringList{u"includeCheck"_s, u"excludeCheck"_s, u"backupCheck"_s, u"bySizeCheck"_s})
        << quint64(0) << (kept | OPT_INCLUDE | OPT_EXCLUDE | OPT_BACKUP | OPT_BY_SIZE);
    // A non-zero date enables the Modified After box, and its bit is kept.
    QTest::newRow("modified after with a date")
        << int(OP_COPY) << int(OP_COPY) << (both + QStringList{u"modifiedAfterCheck"_s})
        << quint64(133000000000000000) << (kept | OPT_MODIFIED_AFTER);
}

void tst_FerrowDlg::storeDropsBitsOfDisabledBoxes()
{
    QFETCH(int, opBefore);
    QFETCH(int, opAfter);
    QFETCH(QStringList, ticked);
    QFETCH(quint64, date);
    QFETCH(quint32, expected);

    CFwInfo sheet;
    sheet.m_nOpMode = opBefore;
    sheet.m_ftModifiedAfter = date;
    CFerrowDlg &dialog = MakeDialog({sheet});
    for (const QString &name : std::as_const(ticked)) {
        auto *box = Child<QCheckBox>(dialog, name.toLatin1().constData());
        // Each box must be enabled before it is ticked, so any bit missing later was dropped by
        // the operation switch and not by a box that could not be ticked.
        QVERIFY2(box->isEnabledTo(&dialog), qPrintable(name));
        box->setChecked(true);
    }
    ChooseOperation(dialog, opAfter);
    // Choosing an operation alone does not mark the dialog dirty; StoreSheet does.
    QVERIFY(!dialog.m_bDirty);
    dialog.StoreSheet();
    QCOMPARE(dialog.GetSheet(0).m_nOptions, expected);
    QCOMPARE(dialog.GetSheet(0).m_nOpMode, opAfter);
    QVERIFY(dialog.m_bDirty);
}

void tst_FerrowDlg::addTurnsFirstTabIntoSheet()
{
    CFerrowDlg &dialog = MakeDialog();
    // On the work sheet Add is enabled and Delete is not.
    QVERIFY(Child<QWidget>(dialog, "addButton")->isEnabled());
    QVERIFY(!Child<QWidget>(dialog, "deleteButton")->isEnabled());
    Child<CHistComboBox>(dialog, "sourceCombo")->setEditText(u"/data/src"_s);
    ChooseOperation(dialog, OP_COPY);
    Child<QCheckBox>(dialog, "subdirsCheck")->setChecked(true);

    // Cancel changes nothing, not even the dirty flag.
    AnswerLabelDialog(QString());
    // The click opens the label dialog modally; the answer was queued just before.
    Child<QPushButton>(dialog, "addButton")->click();
    QCOMPARE(dialog.GetCount(), 1);
    QVERIFY(!dialog.m_bDirty);

    AnswerLabelDialog(u"Photos"_s);
    Child<QPushButton>(dialog, "addButton")->click();
    QCOMPARE(TabTexts(dialog), (QStringList{u"Untitled"_s, u"Photos"_s}));
    // The new sheet becomes active and the tab bar follows.
    QCOMPARE(dialog.m_nActive, 1);
    QCOMPARE(Child<QTabBar>(dialog, "tabs")->currentIndex(), 1);
    const CFwInfo &added = dialog.GetSheet(1);
    QCOMPARE(added.m_strSrcPath, u"/data/src"_s);
    QCOMPARE(added.m_nOpMode, int(OP_COPY));
    // The added sheet takes the work sheet's edited source, operation and options.
    QCOMPARE(added.m_nOptions, OPT_HIDDEN | OPT_SUBDIRS);
    const CFwInfo &work = dialog.GetSheet(0);
    QCOMPARE(work.m_strLabel, u"Untitled"_s);
    QCOMPARE(work.m_nOpMode, int(OP_UPDATE));
    // The work sheet goes back to its defaults: Update, OPT_HIDDEN and an empty source.
    QCOMPARE(work.m_nOptions, OPT_HIDDEN);
    QVERIFY(work.m_strSrcPath.isEmpty());
    QVERIFY(dialog.m_bDirty);
    // The controls show the new sheet, whose buttons are those of a named sheet.
    QCOMPARE(Child<CHistComboBox>(dialog, "sourceCombo")->currentText(), u"/data/src"_s);
    QVERIFY(!Child<QWidget>(dialog, "addButton")->isEnabled());
    QVERIFY(Child<QWidget>(dialog, "deleteButton")->isEnabled());
}

void tst_FerrowDlg::renameSheet()
{
    // Sheet A at index 1 is the active one, so Rename acts on it.
    CFerrowDlg &dialog = MakeDialog({CFwInfo(), NamedSheet(u"A"_s), NamedSheet(u"B"_s)}, 1);
    WithNextDialog<CLabelDlg>([](CLabelDlg &label) {
        // The label dialog opens with the current label filled in.
        QCOMPARE(Child<QLineEdit>(label, "labelEdit")->text(), u"A"_s);
        Child<QLineEdit>(label, "labelEdit")->setText(u"Renamed"_s);
        Child<QPushButton>(label, "okButton")->click();
    });
    Child<QPushButton>(dialog, "renameButton")->click();
    QCOMPARE(TabTexts(dialog), (QStringList{u"Untitled"_s, u"Renamed"_s, u"B"_s}));
    QCOMPARE(dialog.GetSheet(1).m_strLabel, u"Renamed"_s);
    QVERIFY(dialog.m_bDirty);
}

void tst_FerrowDlg::modifiedAfterNeedsDate()
{
    CFerrowDlg &dialog = MakeDialog();
    auto *modifiedAfter = Child<QCheckBox>(dialog, "modifiedAfterCheck");
    // Without a date on the sheet the box starts out disabled.
    QVERIFY(!modifiedAfter->isEnabled());
    WithNextDialog<CDateDialog>([](CDateDialog &date) {
        Child<QPushButton>(date, "okButton")->click();
    });
    Child<QPushButton>(dialog, "dateButton")->click();
    // Confirming the date dialog writes a non-zero date into the sheet and marks the dialog dirty.
    QVERIFY(dialog.GetSheet(0).m_ftModifiedAfter != 0);
    QVERIFY(dialog.m_bDirty);
    QVERIFY(modifiedAfter->isEnabled());
    modifiedAfter->setChecked(true);
    dialog.StoreSheet();
    // The ticked box reaches the options only through StoreSheet.
    QCOMPARE(dialog.GetSheet(0).m_nOptions, OPT_HIDDEN | OPT_MODIFIED_AFTER);
}

void tst_FerrowDlg::deleteSheet_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<int>("active");

    // OK removes the active sheet B, and the active index falls back to 1. Cancel keeps all three
    // sheets with B still active.
    QTest::newRow("OK") << ScriptedPrompt::IDOK << QStringList{u"Untitled"_s, u"A"_s} << 1;
    QTest::newRow("Cancel") << IDCANCEL << QStringList{u"Untitled"_s, u"A"_s, u"B"_s} << 2;
}

void tst_FerrowDlg::deleteSheet()
{
    QFETCH(int, answer);
    QFETCH(QStringList, tabs);
    QFETCH(int, active);

    CFerrowDlg &dialog = MakeDialog({CFwInfo(), NamedSheet(u"A"_s), NamedSheet(u"B"_s)}, 2);
    // The answer is queued before the click, so the confirmation prompt takes it without a real
    // message box.
    m_env->m_prompt.Queue(answer);
    Child<QPushButton>(dialog, "deleteButton")->click();
    QCOMPARE(m_env->m_prompt.m_calls.size(), 1);
    // The confirmation names the sheet, in quotes.
    QVERIFY(m_env->m_prompt.m_calls[0].message.contains(u"\"B\""_s));
    QCOMPARE(TabTexts(dialog), tabs);
    QCOMPARE(dialog.m_nActive, active);
    QCOMPARE(Child<QTabBar>(dialog, "tabs")->currentIndex(), active);

    // Delete and Rename are both disabled on the work sheet.
    Child<QTabBar>(dialog, "tabs")->setCurrentIndex(0);
    QVERIFY(!Child<QWidget>(dialog, "deleteButton")->isEnabled());
    QVERIFY(!Child<QWidget>(dialog, "renameButton")->isEnabled());
}

void tst_FerrowDlg::moveLimits_data()
{
    QTest::addColumn<int>("active");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");

    // The work sheet at index 0 never moves, and the sheet at index 1 cannot move left of it; the
    // last sheet cannot move right.
    QTest::newRow("first") << 0 << false << false;
    QTest::newRow("second") << 1 << false << true;
    QTest::newRow("middle") << 2 << true << true;
    QTest::newRow("last") << 3 << true << false;
}

void tst_FerrowDlg::moveLimits()
{
    QFETCH(int, active);
    QFETCH(bool, left);
    QFETCH(bool, right);

    CFerrowDlg &dialog = MakeDialog(
        {CFwInfo(), NamedSheet(u"A"_s), NamedSheet(u"B"_s), NamedSheet(u"C"_s)}, active);
    QCOMPARE(Child<QWidget>(dialog, "moveLeftButton")->isEnabled(), left);
    QCOMPARE(Child<QWidget>(dialog, "moveRightButton")->isEnabled(), right);
}

void tst_FerrowDlg::moveAndTabKeys()
{
    CFerrowDlg &dialog = MakeDialog({CFwInfo(), NamedSheet(u"A"_s), NamedSheet(u"B"_s)}, 1);
    // The source is edited without being stored, then the sheet is moved.
    Child<CHistComboBox>(dialog, "sourceCombo")->setEditText(u"/edited"_s);
    Child<QPushButton>(dialog, "moveRightButton")->click();
    // A swaps places with B and stays active at its new index 2.
    QCOMPARE(TabTexts(dialog), (QStringList{u"Untitled"_s, u"B"_s, u"A"_s}));
    QCOMPARE(dialog.m_nActive, 2);
    // The unstored edit travelled with its sheet.
    QCOMPARE(dialog.GetSheet(2).m_strSrcPath, u"/edited"_s);
    QCOMPARE(Child<CHistComboBox>(dialog, "sourceCombo")->currentText(), u"/edited"_s);

    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Ctrl+Tab from the last tab wraps round to index 0, and Ctrl+Shift+Backtab from 0 wraps back
    // to 2.
    QTest::keyClick(&dialog, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(dialog.m_nActive, 0);
    QTest::keyClick(&dialog, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(dialog.m_nActive, 2);
    QCOMPARE(Child<QTabBar>(dialog, "tabs")->currentIndex(), 2);
}

// Many sheets in several rows: the dialog grows by the extra rows, keeps every control below
// the tabs at its size and in view, and shrinks back when the setting is turned off.
void tst_FerrowDlg::multiRowTabsResizeDialog()
{
    // The work sheet plus twelve long labels, too many for one row at the dialog's width.
    QList<CFwInfo> sheets{CFwInfo()};
    for (int i = 1; i <= 12; ++i)
        sheets << NamedSheet(u"Sheet with a long label %1"_s.arg(i));
    CFerrowDlg &dialog = MakeDialog(sheets, 5);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *tabs = Child<CTabCtrlEx>(dialog, "tabs");
    const QWidget *source = Child<QWidget>(dialog, "sourceCombo");
    const QWidget *close = Child<QWidget>(dialog, "closeButton");
    // The multi-row setting is off at first, so all the tabs share a single row.
    QCOMPARE(tabs->RowCount(), 1);
    const int singleHeight = dialog.height();
    const int sourceHeight = source->height();

    // FwSettings() is the settings object the dialog reads, and ApplyTabStyle applies the change
    // to the open dialog.
    FwSettings().m_nTabMulti = 1;
    dialog.ApplyTabStyle();
    // Waits until the layout has settled, with the bar as tall as its rows need for its width.
    QTRY_VERIFY(tabs->RowCount() > 1 && tabs->height() == tabs->heightForWidth(tabs->width()));
    const int rowHeight = tabs->TabRectAt(0).height();
    // The dialog grows by one row height for each extra row: for example, 3 rows of 24 pixels add
    // 48.
    QCOMPARE(dialog.height(), singleHeight + (tabs->RowCount() - 1) * rowHeight);
    for (int i = 0; i < tabs->count(); ++i)
        QVERIFY2(tabs->rect().contains(tabs->TabRectAt(i)), qPrintable(tabs->tabText(i)));
    QCOMPARE(source->height(), sourceHeight);
    // The source box stays below the tabs, and the Close button stays inside the dialog.
    QVERIFY(source->mapTo(&dialog, QPoint()).y() > tabs->geometry().bottom());
    QVERIFY(dialog.rect().contains(QRect(close->mapTo(&dialog, QPoint()), close->size())));
    // Switching the style keeps the current tab at index 5.
    QCOMPARE(tabs->currentIndex(), 5);

    FwSettings().m_nTabMulti = 0;
    dialog.ApplyTabStyle();
    // With the setting off again the dialog shrinks back to its single-row height.
    QTRY_COMPARE(dialog.height(), singleHeight);
    QCOMPARE(tabs->RowCount(), 1);
    QCOMPARE(source->height(), sourceHeight);
}

void tst_FerrowDlg::listingRunsThroughRunWindow()
{
    TestTree source;
    TestTree target;
    Build(source, {u"a.txt=A"_s});
    CFwInfo sheet;
    sheet.m_strReport = u"earlier run"_s;
    CFerrowDlg &dialog = MakeDialog({sheet});
    Child<CHistComboBox>(dialog, "sourceCombo")->setEditText(source.Root());
    Child<CHistComboBox>(dialog, "targetCombo")->setEditText(target.Root());

    RunWindowCloser closer;
    // The click returns only after the run window has been closed by the closer.
    Child<QPushButton>(dialog, "listingButton")->click();
    QCOMPARE(closer.m_nClosed, 1);
    QVERIFY(m_env->m_prompt.m_calls.isEmpty());
    // A listing changes nothing on disk and leaves the last report alone.
    QVERIFY(!QFile::exists(target.Path(u"a.txt"_s)));
    QCOMPARE(Child<QLabel>(dialog, "lastLogLabel")->text(), u"earlier run"_s);
    // Running stored the edited source into the sheet first.
    QCOMPARE(dialog.GetSheet(0).m_strSrcPath, source.Root());
}

void tst_FerrowDlg::refusedRuns_data()
{
    QTest::addColumn<int>("opMode");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    // Names the control that must have the focus once the refusal message has been shown.
    QTest::addColumn<QString>("focus");

    QTest::newRow("empty source") << int(OP_FIND) << QString() << QString() << u"sourceCombo"_s;
    QTest::newRow("empty target") << int(OP_COPY) << u"/a"_s << QString() << u"targetCombo"_s;
    QTest::newRow("same path, trailing slash")
        << int(OP_MOVE) << u"/data/a/"_s << u"/data/a"_s << u"sourceCombo"_s;
    // "<tree>" is replaced with the tree's root in refusedRuns(); link points at data, so both
    // paths name the same folder.
    QTest::newRow("same folder through a link")
        << int(OP_SYNC) << u"<tree>/data"_s << u"<tree>/link/"_s << u"sourceCombo"_s;
    QTest::newRow("relative source") << int(OP_DELETE) << u"."_s << QString() << u"sourceCombo"_s;
    QTest::newRow("relative target") << int(OP_COPY) << u"/a"_s << u"b"_s << u"targetCombo"_s;
    // The target names an environment variable that is not set.
    QTest::newRow("missing variable in target")
        << int(OP_COPY) << u"/a"_s << u"%FERROW_TEST_UNSET%"_s << u"targetCombo"_s;
}

void tst_FerrowDlg::refusedRuns()
{
    QFETCH(int, opMode);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, focus);

    // Builds a data folder and a link to it, for the "same folder through a link" row.
    TestTree tree({u"data/"_s, u"link->data"_s});
    CFwInfo sheet;
    sheet.m_nOpMode = opMode;
    sheet.m_strSrcPath = source.replace(u"<tree>"_s, tree.Root());
    sheet.m_strDstPath = target.replace(u"<tree>"_s, tree.Root());
    CFerrowDlg &dialog = MakeDialog({sheet});
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    RunWindowCloser closer;
    Child<QPushButton>(dialog, "executeButton")->click();
    QCOMPARE(closer.m_nClosed, 0);
    // Each refusal shows exactly one message box, and no run window opens.
    QCOMPARE(m_env->m_prompt.m_calls.size(), 1);
    QVERIFY(m_env->m_prompt.m_calls[0].messageBox);
    QVERIFY(Child<QWidget>(dialog, focus.toLatin1().constData())->hasFocus());
}

// Two folders whose names differ only in case are two folders on Linux: the run goes ahead.
void tst_FerrowDlg::namesDifferingInCaseRun()
{
    TestTree tree({u"data/a.txt=A"_s, u"DATA/"_s});
    CFwInfo sheet;
    sheet.m_nOpMode = OP_COPY;
    sheet.m_strSrcPath = tree.Path(u"data"_s);
    sheet.m_strDstPath = tree.Path(u"DATA"_s);
    CFerrowDlg &dialog = MakeDialog({sheet});

    RunWindowCloser closer;
    Child<QPushButton>(dialog, "executeButton")->click();
    QCOMPARE(closer.m_nClosed, 1);
    QVERIFY(m_env->m_prompt.m_calls.isEmpty());
    // The copy reached the second folder, so the two names were treated as separate folders.
    QCOMPARE(tree.Read(u"DATA/a.txt"_s), QByteArray("A"));
}

void tst_FerrowDlg::backupSetSkipsFirstTab()
{
    TestTree source;
    Build(source, {u"a.txt=A"_s});
    // The work sheet is marked but has no source: running it would show a message.
    CFwInfo marked = NamedSheet(u"A"_s, OPT_HIDDEN | OPT_BACKUP);
    marked.m_nOpMode = OP_FIND;
    marked.m_strSrcPath = source.Root();
    CFerrowDlg &dialog = MakeDialog(
        {NamedSheet(u"Untitled"_s, OPT_BACKUP), marked, NamedSheet(u"B"_s)}, 2);
    QVERIFY(Child<QWidget>(dialog, "backupButton")->isEnabled());

    RunWindowCloser closer;
    // OK answers the prompt that asks whether to run the backup set.
    m_env->m_prompt.Queue(ScriptedPrompt::IDOK);
    Child<QPushButton>(dialog, "backupButton")->click();
    QCOMPARE(m_env->m_prompt.m_calls.size(), 1);
    QVERIFY(m_env->m_prompt.m_calls[0].okCancel);
    QVERIFY(m_env->m_prompt.m_calls[0].message.contains(u'2'));
    // Waits until no modal window is left, that is, until the run window has closed.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Only sheet A ran and got a report; the work sheet was skipped despite its mark.
    QVERIFY(!dialog.GetSheet(1).m_strReport.isEmpty());
    QVERIFY(dialog.GetSheet(0).m_strReport.isEmpty());
}

void tst_FerrowDlg::browserArguments_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("path");
    // The id is 1 for the source and 2 for the target, the same ids OnFolderPicked tells apart.
    QTest::addColumn<QStringList>("arguments");

    // Each argument arrives whole: a blank needs no quotes and gets none.
    QTest::newRow("source with a blank") << u"sourceBrowseButton"_s << u"/my files/a"_s
        << QStringList{u"-caption:Source"_s, u"-id:1"_s, u"-root:/my files/a"_s};
    QTest::newRow("empty target") << u"targetBrowseButton"_s << QString()
        << QStringList{u"-caption:Target"_s, u"-id:2"_s, u"-root:"_s};
}

void tst_FerrowDlg::browserArguments()
{
    QFETCH(QString, button);
    QFETCH(QString, path);
    QFETCH(QStringList, arguments);

    // A stand-in browser on PATH that writes its arguments, one a line.
    QTemporaryDir bin;
    // The script writes its arguments to this file, which the test then reads.
    const QString output = bin.filePath(u"arguments.txt"_s);
    QFile script(bin.filePath(u"scanlet"_s));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Written under another name and renamed, so the test never reads half a file.
    const QByteArray out = '"' + QFile::encodeName(output) + '"';
    const QByteArray partial = '"' + QFile::encodeName(output) + ".tmp\"";
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > " + partial + "\nmv " + partial + ' ' + out + '\n');
    script.close();
    // The owner must be able to execute the script for PATH lookup to start it.
    QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QByteArray oldPath = qgetenv("PATH");
    // Puts the script's folder ahead of the inherited PATH, so the browser name resolves to it
    // first.
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + oldPath);

    CFwInfo sheet;
    sheet.m_nOpMode = OP_COPY;
    sheet.m_strSrcPath = path;
    sheet.m_strDstPath = path;
    CFerrowDlg &dialog = MakeDialog({sheet});
    Child<QPushButton>(dialog, button.toLatin1().constData())->click();
    // PATH is restored right after the click, as soon as the browser has been started.
    qputenv("PATH", oldPath);

    // Waits for the renamed file, because the browser runs on its own and may finish after the
    // click returns.
    QTRY_VERIFY(QFile::exists(output));
    QFile written(output);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // One argument per line, so an argument containing a blank still reads back as a single entry.
    QCOMPARE(QString::fromUtf8(written.readAll()).split(u'\n', Qt::SkipEmptyParts), arguments);
    // The browser answers later; the field stays as it was.
    QCOMPARE(Child<CHistComboBox>(dialog, "sourceCombo")->currentText(), path);
}

// Without the browser, Browse still lets the user pick a folder: the system's folder picker.
void tst_FerrowDlg::browserMissingOpensSystemPicker()
{
    QTemporaryDir emptyBin;
    QTemporaryDir folders;
    const QString picked = folders.filePath(u"picked"_s);
    QVERIFY(QDir().mkpath(picked));
    const QByteArray oldPath = qgetenv("PATH");
    // PATH holds only an empty folder, so no browser can be found.
    qputenv("PATH", QFile::encodeName(emptyBin.path()));
    CFerrowDlg &dialog = MakeDialog();
    bool pickerShown = false;
    WithNextDialog<QFileDialog>([&](QFileDialog &picker) {
        pickerShown = true;
        picker.setDirectory(picked);
        static_cast<QDialog &>(picker).accept(); // QFileDialog makes its override protected
    });
    Child<QPushButton>(dialog, "sourceBrowseButton")->click();
    qputenv("PATH", oldPath);
    QVERIFY(pickerShown);
    QVERIFY(m_env->m_prompt.m_calls.isEmpty());
    // The picked folder goes straight into the source field, with no message shown.
    QCOMPARE(Child<CHistComboBox>(dialog, "sourceCombo")->currentText(), picked);
}

void tst_FerrowDlg::folderHandBack_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");

    QTest::newRow("source") << 1 << u"/picked"_s << u"/picked"_s << u"/t"_s;
    QTest::newRow("target") << 2 << u"/picked"_s << u"/s"_s << u"/picked"_s;
    // Any id other than 2 fills the source, as id 7 shows; an empty folder changes neither field.
    QTest::newRow("other id") << 7 << u"/picked"_s << u"/picked"_s << u"/t"_s;
    QTest::newRow("empty folder") << 2 << QString() << u"/s"_s << u"/t"_s;
}

void tst_FerrowDlg::folderHandBack()
{
    QFETCH(int, id);
    QFETCH(QString, folder);
    QFETCH(QString, source);
    QFETCH(QString, target);

    CFwInfo sheet;
    sheet.m_strSrcPath = u"/s"_s;
    sheet.m_strDstPath = u"/t"_s;
    CFerrowDlg &dialog = MakeDialog({sheet});
    // The folder comes back through the key Folder in section Settings of the dialog's store, and
    // OnFolderPicked reads it from there.
    m_store->WriteString(u"Settings"_s, u"Folder"_s, folder);
    dialog.OnFolderPicked(id);
    QCOMPARE(Child<CHistComboBox>(dialog, "sourceCombo")->currentText(), source);
    QCOMPARE(Child<CHistComboBox>(dialog, "targetCombo")->currentText(), target);
    // Only the controls changed until the sheet is stored.
    QCOMPARE(dialog.GetSheet(0).m_strSrcPath, u"/s"_s);
    QVERIFY(!dialog.m_bDirty);
}

void tst_FerrowDlg::closeSavesEverything_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("onTray");
    QTest::addColumn<bool>("trayAvailable");

    QTest::newRow("Close") << false << false << true;
    QTest::newRow("Esc") << true << false << true;
    QTest::newRow("Close to tray") << false << true << true;
    // Hiding would leave a process nobody can see or reach: Close ends it as without OnTray.
    QTest::newRow("OnTray without a notification area") << false << true << false;
}

void tst_FerrowDlg::closeSavesEverything()
{
    QFETCH(bool, escape);
    QFETCH(bool, onTray);
    QFETCH(bool, trayAvailable);

    // These global settings are what the dialog reads when closing and what it writes to the
    // store.
    FwSettings().m_nOnTray = onTray ? 1 : 0;
    FwSettings().m_nHideDlg = 1;
    FwSettings().m_bDirty = true;
    CFerrowDlg &dialog = MakeDialog({CFwInfo(), NamedSheet(u"A"_s)}, 1);
    // The offscreen platform has no notification area: the dialog's own answer is the real one.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    if (trayAvailable)
        dialog.m_fnTrayAvailable = [] { return true; };
    const bool hides = onTray && trayAvailable;
    // A close to the tray only emits closeToTrayRequested; any other close ends the dialog through
    // finished.
    QSignalSpy toTray(&dialog, &CFerrowDlg::closeToTrayRequested);
    QSignalSpy finished(&dialog, &QDialog::finished);
    // This edit is never stored by hand; closing must still write it to disk.
    Child<CHistComboBox>(dialog, "sourceCombo")->setEditText(u"/unstored"_s);
    if (escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        Child<QPushButton>(dialog, "closeButton")->click();

    QVERIFY(!dialog.isVisible());
    QCOMPARE(toTray.count(), hides ? 1 : 0);
    QCOMPARE(finished.count(), hides ? 0 : 1);
    // Read back through a second store on the same file: what reached the disk.
    auto reread = CSettingsProfileStore::OpenIniFile(m_dir->filePath(u"ferrow.ini"_s));
    CFwInfoCtrl saved;
    QVERIFY(saved.LoadSheets(*reread));
    QCOMPARE(saved.GetCount(), 2);
    QCOMPARE(saved.GetSheet(1).m_strSrcPath, u"/unstored"_s);
    CFwSettings settings;
    settings.Load(*reread);
    // The settings record reached the file too.
    QCOMPARE(settings.m_nHideDlg, 1u);
}

void tst_FerrowDlg::enterAlwaysCloses_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("Add clicked") << u"addButton"_s;
    QTest::newRow(">> clicked") << u"moveRightButton"_s;
    QTest::newRow("Execute has the focus") << u"executeButton"_s;
}

// Clicking a button gives it the focus, and the button then disables itself; Enter must still
// press Close and nothing else.
void tst_FerrowDlg::enterAlwaysCloses()
{
    QFETCH(QString, step);
    TestTree source;
    TestTree target;
    Build(source, {u"a.txt=A"_s});
    CFwInfo work;
    work.m_strSrcPath = source.Root();
    work.m_strDstPath = target.Root();
    CFwInfo named = NamedSheet(u"A"_s);
    named.m_strSrcPath = source.Root();
    named.m_strDstPath = target.Root();
    // For the move row the active sheet is A, which can move right; otherwise it is the work
    // sheet, where Add is enabled.
    CFerrowDlg &dialog = MakeDialog({work, named, NamedSheet(u"B"_s)}, step == u"moveRightButton"_s ? 1 : 0);
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Close is the default button before anything is pressed.
    QVERIFY(Child<QPushButton>(dialog, "closeButton")->isDefault());

    auto *button = Child<QPushButton>(dialog, step.toLatin1().constData());
    if (step == u"addButton"_s)
        AnswerLabelDialog(u"Added"_s);
    // Execute only gets the focus; clicking it would start a run.
    if (step == u"executeButton"_s)
        button->setFocus(Qt::TabFocusReason);
    else
        QTest::mouseClick(button, Qt::LeftButton);
    // Either the button has disabled itself, or it kept the focus that Return will reach.
    QVERIFY(!button->isEnabled() || button->hasFocus());

    // The widget that takes the keys once the window is active again (offscreen, the end of
    // the label dialog does not give the activation back).
    QWidget *focus = dialog.focusWidget();
    RunWindowCloser closer;
    QSignalSpy finished(&dialog, &QDialog::finished);
    // Falls back to the dialog itself when no widget has the focus.
    QTest::keyClick(focus ? focus : &dialog, Qt::Key_Return);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(closer.m_nClosed, 0);
    // Return ran nothing: no run window opened and the target stayed empty.
    QVERIFY(!QFile::exists(target.Path(u"a.txt"_s)));
    QVERIFY(Child<QPushButton>(dialog, "closeButton")->isDefault());
}

void tst_FerrowDlg::hiddenRunShowsDialogWithoutTray_data()
{
    // Each row gives the OnTray setting, whether a notification area is simulated, and whether the
    // dialog must be visible after the run.
    QTest::addColumn<bool>("onTray");
    QTest::addColumn<bool>("trayAvailable");
    QTest::addColumn<bool>("shownAfter");

    QTest::newRow("no notification area") << true << false << true;
    QTest::newRow("OnTray off") << false << true << true;
    // The icon brings the dialog back: it stays hidden, as it always did.
    QTest::newRow("notification area") << true << true << false;
}

// The backup set runs as Batch, which never shows the dialog again; where no notification icon
// can bring it back, the end of the run must.
void tst_FerrowDlg::hiddenRunShowsDialogWithoutTray()
{
    QFETCH(bool, onTray);
    QFETCH(bool, trayAvailable);
    QFETCH(bool, shownAfter);

    TestTree source;
    Build(source, {u"a.txt=A"_s});
    FwSettings().m_nOnTray = onTray ? 1 : 0;
    FwSettings().m_nHideDlg = 1;
    CFwInfo marked = NamedSheet(u"A"_s, OPT_HIDDEN | OPT_BACKUP);
    marked.m_nOpMode = OP_FIND;
    marked.m_strSrcPath = source.Root();
    // The sheet list is the work sheet plus A, which is marked for backup; A is active.
    CFerrowDlg &dialog = MakeDialog({CFwInfo(), marked}, 1);
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    if (trayAvailable)
        dialog.m_fnTrayAvailable = [] { return true; };

    // The first event the run window's loop handles: the window has hidden the dialog by then.
    bool hiddenDuringRun = false;
    // With the dialog as context, the single shot is dropped if the dialog is destroyed before it
    // fires.
    QTimer::singleShot(0, &dialog, [&] {
        hiddenDuringRun = qobject_cast<CLogDlg *>(QApplication::activeModalWidget()) && !dialog.isVisible();
    });
    // OK answers the prompt asking whether to run the backup set.
    m_env->m_prompt.Queue(ScriptedPrompt::IDOK);
    Child<QPushButton>(dialog, "backupButton")->click();
    // A report on A shows that the backup run took place.
    QVERIFY(!dialog.GetSheet(1).m_strReport.isEmpty());
    QVERIFY(hiddenDuringRun);
    QCOMPARE(dialog.isVisible(), shownAfter);
}

REGISTER_TEST(tst_FerrowDlg)
#include "tst_FerrowDlg.moc"
