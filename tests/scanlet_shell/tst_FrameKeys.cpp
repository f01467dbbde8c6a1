// SPDX-License-Identifier: GPL-3.0-or-later
// The keys a Linux file manager's user expects, pressed in the real frame.
#include "common/ui/HistComboBox.h"
#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/fileops/SlFileOpRules.h"
#include "scanlet/list/ListSettings.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"
#include "scanlet/shell/BrowserSettings.h"
#include "scanlet/shell/ComboToolBar.h"
#include "scanlet/shell/FrameCommands.h"
#include "scanlet/shell/MainFrame.h"
#include "scanlet/shell/SlTreeView.h"
#include "tests/scanlet_shell/FrameFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int WAIT_MS = 5000;

// Adds a shortcut to the list pane's item view, which every test below sends keys to.
struct Frame : FrameFixture
{
    using FrameFixture::FrameFixture;
    QAbstractItemView *ListView() const { return frame->List()->ItemView(); }
};

} // namespace

class tst_FrameKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goKeysAndMenu();
    void focusKeys();
    void enterAfterKeyboardNavigation();
    void clipboardKeys();
    void dotFilesToggle();
    void treeShowsWhereTheFocusIs();
};

// Alt+Left, Alt+Right, Alt+Up, Alt+Home, from wherever the focus is; the Go menu holds them.
void tst_FrameKeys::goKeysAndMenu()
{
    TestTree tree({u"a/"_s, u"b/"_s, u"home/"_s});
    // HOME is saved and pointed at the tree's home folder so that Alt+Home goes there; it is
    // restored once the keys have been checked.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(tree.Path(u"home"_s)));
    Frame f(tree.Path(u"a"_s));
    QVERIFY(f.Opened(tree.Path(u"a"_s)));
    f.frame->OpenPath(tree.Path(u"b"_s));
    QVERIFY(f.Opened(tree.Path(u"b"_s)));
    f.ListView()->setFocus();
    // Each key is sent to a different widget (the list, the tree, the path box) to show that it
    // works wherever the focus is.
    QTest::keyClick(f.ListView(), Qt::Key_Left, Qt::AltModifier);
    QVERIFY(f.Opened(tree.Path(u"a"_s)));
    f.frame->Tree()->setFocus();
    QTest::keyClick(f.frame->Tree(), Qt::Key_Right, Qt::AltModifier);
    QVERIFY(f.Opened(tree.Path(u"b"_s)));
    f.Combo()->lineEdit()->setFocus();
    QTest::keyClick(f.Combo()->lineEdit(), Qt::Key_Up, Qt::AltModifier);
    // Alt+Up from b opens its parent, which is the tree's root.
    QVERIFY(f.Opened(tree.Root()));
    QTest::keyClick(f.Combo()->lineEdit(), Qt::Key_Home, Qt::AltModifier);
    QVERIFY(f.Opened(tree.Path(u"home"_s)));
    qputenv("HOME", oldHome);

    auto *go = f.frame->menuBar()->findChild<QMenu *>(u"menuGo"_s);
    QVERIFY(go);
    QList<int> ids;
    for (const QAction *action : go->actions())
        if (!action->isSeparator())
            ids.append(action->objectName().mid(6).toInt());
    // The Go menu must hold exactly these five commands in this order; separators are ignored.
    QCOMPARE(ids, (QList<int>{ID_BACK, ID_FORWARD, ID_UP, ID_GO_HOME, ID_STOP}));
    QCOMPARE(f.frame->Action(ID_BACK)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Left));
}

// Ctrl+L selects the path box's text; F6 goes tree, list, path box and round.
void tst_FrameKeys::focusKeys()
{
    TestTree tree({u"a/x.txt=x"_s});
    Frame f(tree.Path(u"a"_s));
    QVERIFY(f.Opened(tree.Path(u"a"_s)));
    f.frame->Tree()->setFocus();
    QTest::keyClick(f.frame->Tree(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(f.Combo()->lineEdit()->hasFocus());
    // Ctrl+L selects the whole current path in the path box.
    QCOMPARE(f.Combo()->lineEdit()->selectedText(), tree.Path(u"a"_s));

    f.frame->Tree()->setFocus();
    QTest::keyClick(f.frame->Tree(), Qt::Key_F6);
    QVERIFY(f.ListView()->hasFocus());
    QTest::keyClick(f.ListView(), Qt::Key_F6);
    QVERIFY(f.Combo()->lineEdit()->hasFocus());
    QTest::keyClick(f.Combo()->lineEdit(), Qt::Key_F6);
    QVERIFY(f.frame->Tree()->hasFocus());
    // Shift+F6 goes the other way round the cycle, so from the tree it reaches the path box.
    QTest::keyClick(f.frame->Tree(), Qt::Key_F6, Qt::ShiftModifier);
    QVERIFY(f.Combo()->lineEdit()->hasFocus());
}

// Tab into the list, Home, Enter: the first item opens without a mouse click.
void tst_FrameKeys::enterAfterKeyboardNavigation()
{
    TestTree tree({u"a/sub/"_s, u"a/z.txt=z"_s});
    Frame f(tree.Path(u"a"_s));
    QVERIFY(f.Opened(tree.Path(u"a"_s)));
    f.frame->Tree()->setFocus();
    QTest::keyClick(f.frame->Tree(), Qt::Key_Tab);
    QVERIFY(f.ListView()->hasFocus());
    // Home makes the first item current, which is the folder sub, and Enter then opens it.
    QTest::keyClick(f.ListView(), Qt::Key_Home);
    QTest::keyClick(f.ListView(), Qt::Key_Return);
    QVERIFY(f.Opened(tree.Path(u"a/sub"_s)));
}

// Ctrl+C and Ctrl+X put the selected files on the clipboard, Ctrl+V pastes them; Copy Title
// moved to Ctrl+Shift+C. In the tree they act on the selected folder.
void tst_FrameKeys::clipboardKeys()
{
    TestTree tree({u"a/one.txt=1"_s, u"a/two.txt=22"_s, u"b/"_s});
    Frame f(tree.Path(u"a"_s));
    QVERIFY(f.Opened(tree.Path(u"a"_s)));
    QAbstractItemView *view = f.ListView();
    view->setFocus();
    // End makes two.txt, the last item, current, so the clipboard keys act on it.
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(ReadFileMimeData(*QApplication::clipboard()->mimeData()), QStringList{tree.Path(u"a/two.txt"_s)});
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // Copy Title puts a text line on the clipboard, which the test expects to be "2 two.txt", and
    // not a file list.
    QCOMPARE(QApplication::clipboard()->text(), u"2 two.txt"_s);
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    bool cut = false;
    // ReadFileMimeData sets cut through its second argument, so the same file list can be told
    // apart as a cut rather than a copy.
    QCOMPARE(ReadFileMimeData(*QApplication::clipboard()->mimeData(), &cut), QStringList{tree.Path(u"a/two.txt"_s)});
    QVERIFY(cut);

    f.frame->OpenPath(tree.Path(u"b"_s));
    QVERIFY(f.Opened(tree.Path(u"b"_s)));
    f.ListView()->setFocus();
    QTest::keyClick(f.ListView(), Qt::Key_V, Qt::ControlModifier);
    // Pasting a cut moves the file: it appears in b and, once the operation ends, is gone from a.
    QTRY_COMPARE_WITH_TIMEOUT(tree.List(u"b"_s), QStringList{u"two.txt"_s}, WAIT_MS);
    // The source folder is checked only after the file operation has finished, since the move may
    // remove the source after the copy is visible.
    QVERIFY(QTest::qWaitFor([] { return !IsFileOpRunning(); }, WAIT_MS));
    QCOMPARE(tree.List(u"a"_s), QStringList{u"one.txt"_s});

    // The tree's selection follows the opened folder b, so Ctrl+C in the tree copies b itself.
    QTRY_COMPARE_WITH_TIMEOUT(f.frame->Tree()->SelectedPath(), tree.Path(u"b"_s), WAIT_MS);
    f.frame->Tree()->setFocus();
    QTest::keyClick(f.frame->Tree(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(ReadFileMimeData(*QApplication::clipboard()->mimeData()), QStringList{tree.Path(u"b"_s)});
    QVERIFY(f.errors.isEmpty());
}

// Ctrl+H shows and hides names beginning with a dot; hidden at first, kept in the settings.
void tst_FrameKeys::dotFilesToggle()
{
    TestTree tree({u"a/.dot=1"_s, u"a/plain=2"_s});
    Frame f(tree.Path(u"a"_s));
    QVERIFY(f.Opened(tree.Path(u"a"_s)));
    QCOMPARE(f.Names(), QStringList{u"plain"_s});
    f.ListView()->setFocus();
    QTest::keyClick(f.ListView(), Qt::Key_H, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(f.Names(), (QStringList{u".dot"_s, u"plain"_s}), WAIT_MS);
    // The toggle is stored as the VIEWSTYLE_SHOW_HIDDEN bit of the settings' m_nViewStyle and is
    // shown as the action's check mark.
    QVERIFY(f.settings.m_nViewStyle & VIEWSTYLE_SHOW_HIDDEN);
    QVERIFY(f.frame->Action(ID_SHOW_HIDDEN)->isChecked());
    QTest::keyClick(f.ListView(), Qt::Key_H, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(f.Names(), QStringList{u"plain"_s}, WAIT_MS);
    QVERIFY(!(f.settings.m_nViewStyle & VIEWSTYLE_SHOW_HIDDEN));
}

// The tree's selection looks different while the list has the focus.
void tst_FrameKeys::treeShowsWhereTheFocusIs()
{
    TestTree tree({u"a/"_s});
    Frame f(tree.Path(u"a"_s));
    QVERIFY(f.Opened(tree.Path(u"a"_s)));
    CSlTreeView *treeView = f.frame->Tree();
    // The test waits until the tree is idle and has selected a, so that currentIndex is a's row.
    QTRY_VERIFY_WITH_TIMEOUT(!treeView->IsBusy() && !treeView->IsLocating()
                                 && treeView->SelectedPath() == tree.Path(u"a"_s), WAIT_MS);
    // Scrolling to the row gives it a valid rectangle inside the viewport to grab.
    treeView->scrollTo(treeView->currentIndex());
    const QRect row = treeView->visualRect(treeView->currentIndex());
    QVERIFY(row.isValid());
    treeView->setFocus();
    QTRY_VERIFY(treeView->hasFocus());
    // The same row is grabbed with and without the focus; the two images must differ.
    const QImage focused = treeView->viewport()->grab(row).toImage();
    f.ListView()->setFocus();
    // QTRY is used because the focus change may take effect only after an event loop turn.
    QTRY_VERIFY(!treeView->hasFocus());
    const QImage unfocused = treeView->viewport()->grab(row).toImage();
    QVERIFY(focused != unfocused);
}

REGISTER_TEST(tst_FrameKeys)
#include "tst_FrameKeys.moc"
