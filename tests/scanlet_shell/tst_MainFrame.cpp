// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's frame on real folders: typed paths and masks, the history, the keys that belong
// to the views and those that belong to the path combo, pick mode.
#include "common/ui/HistComboBox.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"
#include "common/platform/ProfileStore.h"
#include "scanlet/shell/BrowserSettings.h"
#include "scanlet/shell/ComboToolBar.h"
#include "scanlet/shell/FrameCommands.h"
#include "scanlet/shell/MainFrame.h"
#include "scanlet/shell/SlTreeView.h"
#include "tests/scanlet_shell/RecordingTreeHost.h"
#include "tests/scanlet_shell/FrameFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QCompleter>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

constexpr int WAIT_MS = 5000;

using Frame = FrameFixture;

} // namespace

class tst_MainFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensStartFolder();
    void typedPaths_data();
    void typedPaths();
    void historyBackForward();
    void keysBelongToTheirPlace();
    void pickMode();
    void pickTypedFolder_data();
    void pickTypedFolder();
    void enterOpensWhatWasTyped();
    void historyKeepsOpenedFolders();
    void activeMaskIsShown();
    void treeMouseKeepsTheFolderUntilRelease();
    void viewModeMarkedInMenu();
    void standAloneIgnoresPickKeys();
    void splitterSizesCombo();
    void copyPath();
    void placement();
    void listNoticesChangesAfterTreeRefresh();
    void storedGeometryBeyondScreenIsClamped();
};

void tst_MainFrame::opensStartFolder()
{
    TestTree tree({u"a/b/"_s, u"a/file.txt=x"_s});
    Frame f(tree.Path(u"a"_s));
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"a"_s), WAIT_MS);
    QCOMPARE(f.Combo()->currentText(), tree.Path(u"a"_s));
    QCOMPARE(f.frame->windowTitle(), u"Browser - "_s + tree.Path(u"a"_s));
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->List()->Model()->rowCount(), 2, WAIT_MS);
}

void tst_MainFrame::typedPaths_data()
{
    QTest::addColumn<QString>("typed");     // relative to the tree; "~" stays
    QTest::addColumn<QString>("folder");    // expected current folder, relative
    QTest::addColumn<bool>("maskActive");
    QTest::addColumn<int>("rows");
    QTest::newRow("folder") << u"@/x"_s << u"x"_s << false << 3;
    QTest::newRow("trailing slashes") << u"@/x///"_s << u"x"_s << false << 3;
    QTest::newRow("dot dot") << u"@/x/../x/./"_s << u"x"_s << false << 3;
    QTest::newRow("folder with a dot") << u"@/v1.2"_s << u"v1.2"_s << false << 1;
    QTest::newRow("folder and mask") << u"@/x/*.txt"_s << u"x"_s << true << 2;
    QTest::newRow("mask alone") << u"*.txt"_s << QString() << true << 3;
}

void tst_MainFrame::typedPaths()
{
    QFETCH(QString, typed);
    QFETCH(QString, folder);
    QFETCH(bool, maskActive);
    QFETCH(int, rows);
    TestTree tree({u"x/sub/"_s, u"x/a.txt=1"_s, u"x/b.doc=2"_s, u"v1.2/in=1"_s, u"top.txt=1"_s,
                   u"top.doc=1"_s});
    Frame f(tree.Root());
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Root(), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!f.frame->List()->IsBusy(), WAIT_MS);

    f.frame->OpenPath(typed.replace(u'@', tree.Root()));
    const QString expected = folder.isEmpty() ? tree.Root() : tree.Path(folder);
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), expected, WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->List()->CurrentFolder(), expected, WAIT_MS);
    QCOMPARE(f.frame->List()->IsMaskActive(), maskActive);
    // Folders always show; the mask filters files.
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->List()->Model()->rowCount(), rows, WAIT_MS);
    if (maskActive)
        QVERIFY(f.frame->windowTitle().endsWith(u" (*.txt)"_s));
    QVERIFY(f.errors.isEmpty());
}

void tst_MainFrame::historyBackForward()
{
    TestTree tree({u"a/"_s, u"b/"_s, u"c/"_s});
    Frame f(tree.Path(u"a"_s));
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"a"_s), WAIT_MS);
    f.frame->OpenPath(tree.Path(u"b"_s));
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"b"_s), WAIT_MS);
    QVERIFY(f.frame->Action(ID_BACK)->isEnabled());
    QVERIFY(!f.frame->Action(ID_FORWARD)->isEnabled());

    f.frame->Action(ID_BACK)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"a"_s), WAIT_MS);
    QVERIFY(f.frame->Action(ID_FORWARD)->isEnabled());
    // The list selects the folder it came from when it goes up a level through the history.
    f.frame->OpenPath(tree.Path(u"c"_s));
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"c"_s), WAIT_MS);
    QCOMPARE(f.frame->History().Paths(), (QStringList{tree.Path(u"a"_s), tree.Path(u"c"_s)}));
    QVERIFY(!f.frame->Action(ID_FORWARD)->isEnabled());

    // The mouse's back button goes back from anywhere in the window.
    QTest::mouseClick(f.frame->List()->ItemView()->viewport(), Qt::BackButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"a"_s), WAIT_MS);
}

void tst_MainFrame::keysBelongToTheirPlace()
{
    TestTree tree({u"a/b/"_s});
    Frame f(tree.Path(u"a/b"_s));
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"a/b"_s), WAIT_MS);

    // In the path combo Backspace edits the text.
    f.Combo()->setFocus();
    f.Combo()->lineEdit()->setText(u"abc"_s);
    f.Combo()->lineEdit()->end(false);
    QTest::keyClick(f.Combo()->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(f.Combo()->lineEdit()->text(), u"ab"_s);
    QCOMPARE(f.frame->CurrentFolder(), tree.Path(u"a/b"_s));

    // In the tree it goes up, and the list then selects the folder it came from.
    f.frame->Tree()->setFocus();
    QTest::keyClick(f.frame->Tree(), Qt::Key_Backspace);
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"a"_s), WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->List()->SelectedCount(), 1, WAIT_MS);
    QCOMPARE(f.frame->List()->GetCopyTitle(), u"0 b"_s);

    // Tab moves combo -> tree -> list; Shift+Tab in the combo goes to the list.
    f.Combo()->lineEdit()->setFocus();
    QTest::keyClick(f.Combo()->lineEdit(), Qt::Key_Tab);
    QVERIFY(f.frame->Tree()->hasFocus());
    f.Combo()->lineEdit()->setFocus();
    QTest::keyClick(f.Combo()->lineEdit(), Qt::Key_Backtab);
    QVERIFY(f.frame->List()->ItemView()->hasFocus());
}

void tst_MainFrame::pickMode()
{
    TestTree tree({u"a/b/"_s});
    Frame f(tree.Path(u"a"_s), 2, u"Target"_s);
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"a"_s), WAIT_MS);
    QVERIFY(f.frame->windowTitle().startsWith(u"Target - "_s));
    QVERIFY(f.frame->findChild<QPushButton *>(u"okButton"_s));

    // Enter with the drop-down open navigates, even in pick mode.
    f.settings.m_aBrowse = {tree.Path(u"a/b"_s)};
    f.Combo()->setFocus();
    f.Combo()->showPopup();
    QTest::keyClick(f.Combo()->view(), Qt::Key_Down);
    QTest::keyClick(f.Combo()->view(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"a/b"_s), WAIT_MS);
    QVERIFY(f.picked.isEmpty());

    // With it closed, Enter hands back the folder shown and closes.
    QTest::keyClick(f.Combo()->lineEdit(), Qt::Key_Return);
    QCOMPARE(f.picked, QStringList{tree.Path(u"a/b"_s)});
    QTRY_VERIFY(!f.frame->isVisible());
}

// A typed folder is opened first and then handed back; what cannot be opened is never handed
// back, and the window stays.
void tst_MainFrame::pickTypedFolder_data()
{
    QTest::addColumn<QString>("start");  // relative; empty: a fresh store, no folder yet
    QTest::addColumn<QString>("typed");  // '@' is the tree's root
    QTest::addColumn<bool>("okButton");  // "OK" instead of Enter
    QTest::addColumn<QString>("picked"); // relative; empty: nothing handed back
    QTest::newRow("other folder") << u"a"_s << u"@/c/d"_s << false << u"c/d"_s;
    QTest::newRow("relative, with OK") << u"a"_s << u"b"_s << true << u"a/b"_s;
    QTest::newRow("fresh store") << QString() << u"@/c"_s << false << u"c"_s;
    QTest::newRow("missing folder") << u"a"_s << u"@/nothing/here"_s << false << QString();
}

void tst_MainFrame::pickTypedFolder()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(bool, okButton);
    QFETCH(QString, picked);
    TestTree tree({u"a/b/"_s, u"c/d/"_s});
    Frame f(start.isEmpty() ? QString() : tree.Path(start), 2, u"Target"_s);
    if (!start.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(start), WAIT_MS);

    f.Combo()->setFocus();
    f.Combo()->lineEdit()->setText(typed.replace(u'@', tree.Root()));
    if (okButton)
        QTest::mouseClick(f.frame->findChild<QPushButton *>(u"okButton"_s), Qt::LeftButton);
    else
        QTest::keyClick(f.Combo()->lineEdit(), Qt::Key_Return);
    if (picked.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(!f.errors.isEmpty(), WAIT_MS);
        QTest::qWait(100);
        QVERIFY(f.picked.isEmpty());
        QVERIFY(f.frame->isVisible());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(f.picked, QStringList{tree.Path(picked)}, WAIT_MS);
    QCOMPARE(f.frame->CurrentFolder(), tree.Path(picked));
    QTRY_VERIFY(!f.frame->isVisible());
    QVERIFY(f.errors.isEmpty());
}

// A history entry that begins with the typed text is offered, never taken by Enter.
void tst_MainFrame::enterOpensWhatWasTyped()
{
    TestTree tree({u"a/b/"_s, u"c/"_s});
    Frame f(tree.Path(u"c"_s));
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"c"_s), WAIT_MS);
    f.settings.m_aBrowse = {tree.Path(u"a/b"_s)};
    f.Combo()->showPopup(); // the drop-down takes its entries from the history
    f.Combo()->hidePopup();

    QLineEdit *edit = f.Combo()->lineEdit();
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, tree.Path(u"a"_s));
    QCOMPARE(edit->text(), tree.Path(u"a"_s));
    // The entry is offered in a list, which has the keyboard while it is up.
    QWidget *popup = f.Combo()->completer()->popup();
    QTRY_VERIFY(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"a"_s), WAIT_MS);
    QVERIFY(!popup->isVisible());

    // Leaving the field with a history entry's text in it opens nothing.
    edit->clear();
    QTest::keyClicks(edit, tree.Path(u"a/b"_s));
    if (popup->isVisible())
        QTest::keyClick(popup, Qt::Key_Escape);
    f.frame->Tree()->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!f.frame->Tree()->IsLocating() && !f.frame->List()->IsBusy(), WAIT_MS);
    QCOMPARE(f.frame->CurrentFolder(), tree.Path(u"a"_s));
}

void tst_MainFrame::historyKeepsOpenedFolders()
{
    TestTree tree({u"a/"_s, u"b/"_s});
    Frame f(tree.Path(u"a"_s));
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"a"_s), WAIT_MS);
    QLineEdit *edit = f.Combo()->lineEdit();
    auto type = [&](const QString &text, Qt::Key key) {
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, key);
    };

    // Typed and given up: the field shows the folder again, the history keeps nothing.
    type(u"/u"_s, Qt::Key_Escape);
    QCOMPARE(edit->text(), tree.Path(u"a"_s));
    QVERIFY(f.settings.m_aBrowse.isEmpty());
    // Typed, but no such folder.
    type(tree.Path(u"nothing"_s), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!f.errors.isEmpty(), WAIT_MS);
    f.frame->Tree()->setFocus();
    QVERIFY(f.settings.m_aBrowse.isEmpty());
    // Opened: kept, newest first.
    type(tree.Path(u"b"_s), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(f.settings.m_aBrowse, QStringList{tree.Path(u"b"_s)}, WAIT_MS);
    type(tree.Path(u"a"_s) + u"/"_s, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(f.settings.m_aBrowse, (QStringList{tree.Path(u"a"_s), tree.Path(u"b"_s)}),
                              WAIT_MS);
}

// The mask follows the user into other folders; the path box and the status bar say so, and the
// toggle or Esc clears it.
void tst_MainFrame::activeMaskIsShown()
{
    TestTree tree({u"x/a.txt=1"_s, u"x/b.doc=2"_s, u"y/c.txt=1"_s, u"y/d.doc=2"_s});
    Frame f(tree.Path(u"x"_s));
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"x"_s), WAIT_MS);
    auto *pane = f.frame->findChild<QLabel *>(u"maskPane"_s);
    QVERIFY(pane && !pane->isVisible());

    f.Combo()->lineEdit()->setFocus();
    f.Combo()->lineEdit()->setText(u"*.txt"_s);
    QTest::keyClick(f.Combo()->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->List()->Model()->rowCount(), 1, WAIT_MS);
    QCOMPARE(f.Combo()->currentText(), tree.Path(u"x/*.txt"_s));
    QVERIFY(pane->isVisible());
    QVERIFY(pane->text().contains(u"*.txt"_s));

    f.frame->OpenPath(tree.Path(u"y"_s));
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"y"_s), WAIT_MS);
    QCOMPARE(f.Combo()->currentText(), tree.Path(u"y/*.txt"_s));
    QVERIFY(pane->isVisible());

    // Esc in the list clears it.
    f.frame->List()->ItemView()->setFocus();
    QTest::keyClick(f.frame->List()->ItemView(), Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->List()->Model()->rowCount(), 2, WAIT_MS);
    QVERIFY(!f.frame->List()->IsMaskActive());
    QCOMPARE(f.Combo()->currentText(), tree.Path(u"y"_s));
    QVERIFY(!pane->isVisible());

    // The toggle brings it back and clears it again.
    f.frame->Action(ID_FILE_MASK)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->List()->Model()->rowCount(), 1, WAIT_MS);
    QCOMPARE(f.Combo()->currentText(), tree.Path(u"y/*.txt"_s));
    QVERIFY(pane->isVisible());
    f.frame->Action(ID_FILE_MASK)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->List()->Model()->rowCount(), 2, WAIT_MS);
    QCOMPARE(f.Combo()->currentText(), tree.Path(u"y"_s));
    QVERIFY(!pane->isVisible());
}

// A right click asks for the menu only; a left press may start a drag, so the list follows at
// the release.
void tst_MainFrame::treeMouseKeepsTheFolderUntilRelease()
{
    TestTree tree({u"a/"_s, u"b/"_s});
    Frame f(tree.Path(u"a"_s));
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"a"_s), WAIT_MS);
    CSlTreeView *treeView = f.frame->Tree();
    QTRY_VERIFY_WITH_TIMEOUT(FindNode(*treeView->TreeModel(), tree.Path(u"b"_s)), WAIT_MS);
    const QModelIndex b = treeView->TreeModel()->IndexOf(FindNode(*treeView->TreeModel(), tree.Path(u"b"_s)));
    treeView->scrollTo(b);
    const QPoint pos = treeView->visualRect(b).center();
    const QModelIndex before = treeView->currentIndex();

    QTest::mouseClick(treeView->viewport(), Qt::RightButton, {}, pos);
    QTRY_VERIFY_WITH_TIMEOUT(!f.frame->List()->IsBusy(), WAIT_MS); // a listing it started has ended
    QCOMPARE(treeView->currentIndex(), before);
    QCOMPARE(f.frame->CurrentFolder(), tree.Path(u"a"_s));

    QTest::mousePress(treeView->viewport(), Qt::LeftButton, {}, pos);
    QTRY_VERIFY_WITH_TIMEOUT(!f.frame->List()->IsBusy(), WAIT_MS);
    QCOMPARE(f.frame->CurrentFolder(), tree.Path(u"a"_s));
    QCOMPARE(f.frame->List()->CurrentFolder(), tree.Path(u"a"_s));
    QTest::mouseRelease(treeView->viewport(), Qt::LeftButton, {}, pos);
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"b"_s), WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->List()->CurrentFolder(), tree.Path(u"b"_s), WAIT_MS);
}

// The view mode is a radio choice in the View menu, with its mark drawn rather than an icon.
void tst_MainFrame::viewModeMarkedInMenu()
{
    TestTree tree({u"a/"_s});
    Frame f(tree.Path(u"a"_s));
    f.frame->Action(ID_LARGE_ICONS)->trigger();
    for (int id : {ID_LARGE_ICONS, ID_DETAILS, ID_THUMBNAILS}) {
        QAction *action = f.frame->Action(id);
        QVERIFY(action->isCheckable());
        QVERIFY(action->actionGroup() && action->actionGroup()->isExclusive());
        QVERIFY(!action->isIconVisibleInMenu());
        QCOMPARE(action->isChecked(), id == ID_LARGE_ICONS);
    }
    f.frame->Action(ID_DETAILS)->trigger();
    QVERIFY(f.frame->Action(ID_DETAILS)->isChecked());
    QVERIFY(!f.frame->Action(ID_LARGE_ICONS)->isChecked());
}

void tst_MainFrame::standAloneIgnoresPickKeys()
{
    TestTree tree({u"a/"_s});
    Frame f(tree.Path(u"a"_s));
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"a"_s), WAIT_MS);
    QVERIFY(!f.frame->findChild<QPushButton *>(u"okButton"_s));
    f.frame->Tree()->setFocus();
    QTest::keyClick(f.frame->Tree(), Qt::Key_Escape);
    QTest::keyClick(f.frame->Tree(), Qt::Key_Return);
    QCoreApplication::processEvents(); // what the keys may have posted
    QVERIFY(f.frame->isVisible());
    QVERIFY(f.picked.isEmpty());
}

void tst_MainFrame::splitterSizesCombo()
{
    TestTree tree({u"a/"_s});
    Frame f(tree.Path(u"a"_s));
    auto *splitter = f.frame->findChild<QSplitter *>(u"splitter"_s);
    QVERIFY(splitter);
    QCOMPARE(f.Combo()->width(), splitter->sizes().value(0));
    splitter->setSizes({260, 300});
    // A user's drag reports the move; setSizes alone does not.
    QMetaObject::invokeMethod(splitter, "splitterMoved", Q_ARG(int, 260), Q_ARG(int, 1));
    QCOMPARE(f.Combo()->width(), splitter->sizes().value(0));
    QCOMPARE(f.settings.m_nSplitPos, splitter->sizes().value(0));
}

void tst_MainFrame::copyPath()
{
    TestTree tree({u"a/"_s});
    Frame f(tree.Path(u"a"_s));
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->CurrentFolder(), tree.Path(u"a"_s), WAIT_MS);
    QApplication::clipboard()->clear();
    f.frame->Action(ID_COPY_PATH)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), tree.Path(u"a"_s));
}

void tst_MainFrame::placement()
{
    TestTree tree({u"a/"_s});
    {
        Frame f(tree.Path(u"a"_s));
        QCOMPARE(f.frame->size(), QSize(640, 480)); // nothing saved yet
        f.frame->Action(ID_VIEW_TOOLBAR)->trigger();
        f.frame->CaptureWindowState();
        QCOMPARE(f.settings.m_nBarState, 2);
        QCOMPARE(f.settings.m_bMaximized, 0);
    }
    BrowserSettings saved;
    saved.m_strBrowseFolder = tree.Path(u"a"_s);
    saved.m_rcWindow = QRect(30, 40, 500, 350);
    saved.m_nBarState = 2;
    CMainFrame frame(saved);
    frame.showMaximized();
    QVERIFY(!frame.ToolBar()->isVisibleTo(&frame));
    QTRY_VERIFY(frame.isMaximized());
    frame.CaptureWindowState();
    // Maximized, the restored rectangle is what is kept.
    QCOMPARE(saved.m_bMaximized, 1);
    QCOMPARE(saved.m_rcWindow.size(), QSize(500, 350));
}

void tst_MainFrame::listNoticesChangesAfterTreeRefresh()
{
    // A drop onto another folder in the tree refreshes that folder; the list goes on showing
    // what other programs change in its own folder.
    TestTree tree({u"a/one.txt=1"_s, u"b/"_s, u"dropped.txt=d"_s});
    Frame f(tree.Path(u"a"_s));
    CSlListView *list = f.frame->List();
    QTRY_COMPARE_WITH_TIMEOUT(list->CurrentFolder(), tree.Path(u"a"_s), WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(list->Model()->rowCount(), 1, WAIT_MS);
    CSlTreeView *treeView = f.frame->Tree();
    QTRY_VERIFY_WITH_TIMEOUT(FindNode(*treeView->TreeModel(), tree.Path(u"b"_s)), WAIT_MS);
    const QModelIndex target = treeView->TreeModel()->IndexOf(FindNode(*treeView->TreeModel(), tree.Path(u"b"_s)));
    treeView->scrollTo(target);
    const QPoint pos = treeView->visualRect(target).center();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(tree.Path(u"dropped.txt"_s))});
    QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(treeView->viewport(), &enter);
    QDragMoveEvent move(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(treeView->viewport(), &move);
    QDropEvent drop(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(treeView->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QTRY_VERIFY_WITH_TIMEOUT(tree.Exists(u"b/dropped.txt"_s) && !treeView->IsFileOpBusy(), WAIT_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!treeView->IsBusy() && !list->IsBusy(), WAIT_MS);
    QCOMPARE(list->CurrentFolder(), tree.Path(u"a"_s));
    tree.MakeFile(u"a/two.txt"_s, "2");
    QTRY_COMPARE_WITH_TIMEOUT(list->Model()->rowCount(), 2, WAIT_MS);
}

// Hand-edited or damaged placement values: the window still fits its screen and the tree pane
// leaves room for the list.
void tst_MainFrame::storedGeometryBeyondScreenIsClamped()
{
    TestTree tree({u"a/"_s});
    QTemporaryDir dir;
    auto store = CSettingsProfileStore::OpenIniFile(dir.filePath(u"s.ini"_s));
    BrowserSettings saved;
    for (const QString &key : {u"XPos"_s, u"YPos"_s, u"Width"_s, u"Height"_s, u"SplitPos"_s})
        store->WriteInt(saved.PlacementSection(), key, 2147483647);
    saved.LoadPlacement(*store);
    saved.m_strBrowseFolder = tree.Path(u"a"_s);
    CMainFrame frame(saved);
    frame.show();
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    QVERIFY2(frame.width() <= room.width() && frame.height() <= room.height(),
             qPrintable(u"%1x%2"_s.arg(frame.width()).arg(frame.height())));
    auto *splitter = frame.findChild<QSplitter *>(u"splitter"_s);
    QVERIFY(splitter);
    QVERIFY(splitter->sizes().value(0) < frame.width());
}

REGISTER_TEST(tst_MainFrame)
#include "tst_MainFrame.moc"
