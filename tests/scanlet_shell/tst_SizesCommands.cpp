// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's commands for Expand Subfolders, Tree Size, Stop and Select Duplicate files.
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"
#include "scanlet/shell/BrowserSettings.h"
#include "scanlet/shell/FrameCommands.h"
#include "scanlet/shell/MainFrame.h"
#include "tests/support/TestRegistry.h"

#include <QAction>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives a real CMainFrame on a large folder to check which commands are enabled before, during
// and after an Expand Subfolders run.
class tst_SizesCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stopEnabledWhileExpanding();
};

void tst_SizesCommands::stopEnabledWhileExpanding()
{
    // A system folder large enough that the expanded listing still runs when Stop is pressed.
    const QString big = u"/usr"_s;
    BrowserSettings settings;
    settings.m_strBrowseFolder = big;
    CMainFrame frame(settings);
    frame.show();
    frame.InitialUpdate();
    // Both waits poll until the frame has listed the folder and is idle, because the action states
    // checked next depend on that.
    QTRY_COMPARE_WITH_TIMEOUT(frame.List()->CurrentFolder(), big, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!frame.List()->IsBusy(), 5000);
    QAction *expand = frame.Action(ID_EXPAND_SUBFOLDERS);
    QAction *stop = frame.Action(ID_STOP);
    QVERIFY(expand->isEnabled());
    QVERIFY(frame.Action(ID_TREE_SIZE)->isEnabled());
    QVERIFY(frame.Action(ID_SELECT_DUPLICATES)->isEnabled());
    QVERIFY(!stop->isEnabled());

    expand->trigger();
    QVERIFY(expand->isChecked());
    // The wait gives the expansion time to find some files. If it has already finished, Stop
    // cannot be tested, so the case is skipped.
    QTest::qWait(150); // some files found
    if (!frame.List()->IsStoppable())
        QSKIP("the folder was read at once");
    QVERIFY(stop->isEnabled());
    // While the expansion is stoppable, Tree Size and Select Duplicates are disabled and only Stop
    // is enabled.
    QVERIFY(!frame.Action(ID_TREE_SIZE)->isEnabled());
    QVERIFY(!frame.Action(ID_SELECT_DUPLICATES)->isEnabled());
    stop->trigger();
    QVERIFY(!stop->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!frame.List()->IsBusy(), 2000);
    // Stopping keeps the partial listing: Expand stays checked and the rows found so far remain.
    QVERIFY(expand->isChecked());
    QVERIFY(frame.List()->Model()->rowCount() > 0);
    QVERIFY(frame.Action(ID_SELECT_DUPLICATES)->isEnabled());

    // Triggering Expand again unchecks it, and once the list is idle its Kind() is back to 0.
    expand->trigger();
    QVERIFY(!expand->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(!frame.List()->IsBusy(), 5000);
    QCOMPARE(frame.List()->Kind(), 0);
}

REGISTER_TEST(tst_SizesCommands)
#include "tst_SizesCommands.moc"
