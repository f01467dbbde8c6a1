// SPDX-License-Identifier: GPL-3.0-or-later
// Smaller things of the frame and its panes, each seen as the user sees it: the Delete question's
// icon, the tree's context menu on folders and archives, full-row selection, the flat toolbar,
// Tree Size in an archive and its status line, and the status of an empty list under way.
#include "common/PrintfText.h"
#include "common/ui/GuiPromptHandler.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"
#include "scanlet/list/SlStrings.h"
#include "scanlet/shell/ComboToolBar.h"
#include "scanlet/shell/ScanletApp.h"
#include "scanlet/shell/FrameCommands.h"
#include "scanlet/shell/SlTreeModel.h"
#include "scanlet/shell/SlTreeView.h"
#include "tests/scanlet_list/ArchiveFixture.h"
#include "tests/scanlet_shell/FrameFixture.h"
#include "tests/scanlet_shell/RecordingTreeHost.h"
#include "tests/support/TestLocale.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Upper bound, in milliseconds, for the QTRY waits that have no longer timeout of their own.
constexpr int WAIT_MS = 5000;

// Answers the next modal message box with No and notes its icon; -1 while none was seen.
struct BoxWatch
{
    explicit BoxWatch(QObject *context)
    {
        // The timer polls every 10 ms. It keeps running inside the nested event loop of a modal
        // box, so it can find a box opened by a trigger() that does not return until the box is
        // answered. The connection uses context, so it does not outlive the test object.
        QObject::connect(&poll, &QTimer::timeout, context, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Polling stops at the first box, so icon keeps that box's value and no later box is
            // answered.
            poll.stop();
            icon = int(box->icon());
            if (QAbstractButton *no = box->button(QMessageBox::No))
                no->click();
            else
                box->close();
        });
        poll.start(10);
    }
    QTimer poll;
    int icon = -1;
};

} // namespace

class tst_FrameDetails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deleteAsksAQuestion_data();
    void deleteAsksAQuestion();
    void treeMenuOnArchive();
    void fullRowSelection_data();
    void fullRowSelection();
    void flatToolBar_data();
    void flatToolBar();
    void treeSizeInArchive();
    void treeSizeStatusNamesFolder();
    void emptyListUnderWaySaysNoObjects();
};

void tst_FrameDetails::deleteAsksAQuestion_data()
{
    // fromTree decides which pane has the focus, and so which selection the command acts on.
    QTest::addColumn<bool>("fromTree");
    QTest::addColumn<int>("command");
    QTest::newRow("list, Delete") << false << int(ID_DELETE);
    QTest::newRow("list, Delete for good") << false << int(ID_DELETE_FOR_GOOD);
    QTest::newRow("tree, Delete for good") << true << int(ID_DELETE_FOR_GOOD);
}

void tst_FrameDetails::deleteAsksAQuestion()
{
    QFETCH(bool, fromTree);
    QFETCH(int, command);
    TestTree tree({u"a/sub/x.txt=x"_s, u"a/note.txt=n"_s});
    // From the tree the frame opens a/sub, so sub is the selected folder; from the list it opens
    // a, and note.txt is then made current.
    FrameFixture f(fromTree ? tree.Path(u"a/sub"_s) : tree.Path(u"a"_s));
    QVERIFY(f.Opened(fromTree ? tree.Path(u"a/sub"_s) : tree.Path(u"a"_s)));
    // The application's own prompt handler is installed with the frame as parent, so the Delete
    // question appears as a real QMessageBox that BoxWatch can find. It is uninstalled before
    // prompt is destroyed at the end of this scope.
    const std::unique_ptr<CGuiPromptHandler> prompt = CScanletApp::MakePromptHandler();
    prompt->SetParentWidget(f.frame.get());
    InstallPromptHandler(prompt.get());
    if (fromTree) {
        f.frame->FocusTree();
    } else {
        f.frame->FocusListView();
        f.List()->ItemView()->setCurrentIndex(f.List()->Model()->index(int(f.Names().indexOf(u"note.txt"_s)), 0));
    }
    // The action may become enabled only after the focus and the selection have settled, so the
    // test polls for it.
    QTRY_VERIFY_WITH_TIMEOUT(f.frame->Action(command)->isEnabled(), WAIT_MS);
    BoxWatch watch(this);
    // trigger() can block while the question is open; BoxWatch answers No from inside the box's
    // own event loop.
    f.frame->Action(command)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(watch.icon >= 0, WAIT_MS);
    InstallPromptHandler(nullptr);
    QCOMPARE(watch.icon, int(QMessageBox::Question));
    QVERIFY(tree.Exists(u"a/note.txt"_s) && tree.Exists(u"a/sub/x.txt"_s)); // answered No
}

// The tree's menu offers what the list's does for an archive: Open With and Extract Here.
void tst_FrameDetails::treeMenuOnArchive()
{
    TestTree tree({u"folder/"_s});
    QVERIFY(WriteArchive(tree.Path(u"pack.zip"_s), FixtureFormat::Zip, {FixtureEntry::F("one.txt", "1")}));
    FrameFixture f(tree.Path(u"pack.zip"_s));
    QVERIFY(f.Opened(tree.Path(u"pack.zip"_s)));
    CSlTreeView *view = f.frame->Tree();
    // bArchive marks the tree node as an archive, the condition for the Extract Here entry checked
    // below.
    const CSlTreeNode *node = FindNode(*view->TreeModel(), tree.Path(u"pack.zip"_s));
    QVERIFY(node && node->bArchive);
    const QModelIndex index = view->TreeModel()->IndexOf(node);
    // Scrolling first makes sure the row lies in the viewport, so the centre of its visualRect is
    // a real point to request the menu at.
    view->scrollTo(index);
    // Emitting the signal directly runs the view's context-menu handler without sending a real
    // right-click.
    Q_EMIT view->customContextMenuRequested(view->visualRect(index).center());
    QMenu *menu = nullptr;
    // The menu is looked up among the view's children and assigned inside the condition, so the
    // pointer can be used once it becomes visible.
    QTRY_VERIFY_WITH_TIMEOUT((menu = view->findChild<QMenu *>()) && menu->isVisible(), WAIT_MS);
    QVERIFY(menu->findChild<QMenu *>(u"menuOpenWith"_s));
    QAction *extract = menu->findChild<QAction *>(u"actionExtractHere"_s);
    QVERIFY(extract);
    QSignalSpy done(f.List(), &CSlListView::ExtractDone);
    extract->trigger();
    // The extraction finishes after the trigger; the menu is closed before waiting on ExtractDone
    // for the result.
    menu->close();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, WAIT_MS);
    // The archive is extracted into "pack" beside it, as Extract Here in the list does.
    QCOMPARE(tree.Read(u"pack/one.txt"_s), QByteArray("1"));
    QVERIFY(f.errors.isEmpty());

    // A plain folder's menu has Open With too, and no Extract Here.
    const QModelIndex folder = view->TreeModel()->IndexOf(FindNode(*view->TreeModel(), tree.Path(u"folder"_s)));
    Q_EMIT view->customContextMenuRequested(view->visualRect(folder).center());
    QTRY_VERIFY_WITH_TIMEOUT((menu = view->findChild<QMenu *>()) && menu->isVisible(), WAIT_MS);
    QVERIFY(menu->findChild<QMenu *>(u"menuOpenWith"_s));
    QVERIFY(!menu->findChild<QAction *>(u"actionExtractHere"_s));
    menu->close();
}

// Without bit 0x10 a selected row is marked by its name alone.
void tst_FrameDetails::fullRowSelection_data()
{
    QTest::addColumn<int>("viewStyle");
    QTest::addColumn<bool>("dateMarked");
    // The two styles differ only in bit 0x10, so any difference in the date cell comes from that
    // bit alone.
    QTest::newRow("name only") << 0x1 << false;
    QTest::newRow("full row") << 0x11 << true;
}

void tst_FrameDetails::fullRowSelection()
{
    QFETCH(int, viewStyle);
    QFETCH(bool, dateMarked);
    TestTree tree({u"a/n.txt=x"_s});
    BrowserSettings settings;
    settings.m_strBrowseFolder = tree.Path(u"a"_s);
    settings.m_nViewStyle = viewStyle;
    CMainFrame frame(settings);
    frame.show();
    frame.InitialUpdate();
    QTRY_VERIFY_WITH_TIMEOUT(frame.List()->Model()->rowCount() == 1 && !frame.List()->IsBusy(), WAIT_MS);
    auto *details = qobject_cast<QTableView *>(frame.List()->ItemView());
    QVERIFY(details);
    details->setFocus();
    details->selectRow(0);
    const QModelIndex name = frame.List()->Model()->index(0, 0);
    // The date column is found through ColumnPosition for the list's current kind, because the
    // column's index depends on the kind.
    const QModelIndex date = frame.List()->Model()->index(0, ColumnPosition(frame.List()->Kind(), CK_DATE));
    QTRY_VERIFY_WITH_TIMEOUT(details->selectionModel()->isRowSelected(0), WAIT_MS);
    // The viewport is grabbed only after the row is confirmed selected, so the image shows the
    // highlight.
    const QImage shot = details->viewport()->grab().toImage();
    // Right of the texts: nothing but the cell's background, the highlight or near it (styles
    // shade it a little).
    const QColor highlight = details->palette().color(QPalette::Highlight);
    // A cell counts as marked when the pixel 3 px inside its right edge, at mid-height, is within
    // 40 of the highlight colour, summed over the three channels. For example, a highlight of
    // (48,140,198) against a pixel of (60,150,200) gives 12+10+2 = 24, so that cell is marked.
    const auto marked = [&](const QModelIndex &cell) {
        const QRect rect = details->visualRect(cell);
        const QColor color = shot.pixelColor(rect.right() - 3, rect.center().y());
        return std::abs(color.red() - highlight.red()) + std::abs(color.green() - highlight.green())
                   + std::abs(color.blue() - highlight.blue()) < 40;
    };
    QVERIFY(marked(name));
    QCOMPARE(marked(date), dateMarked);
}

void tst_FrameDetails::flatToolBar_data()
{
    QTest::addColumn<int>("flat");
    QTest::newRow("flat") << 1;
    QTest::newRow("classic") << 0;
}

void tst_FrameDetails::flatToolBar()
{
    QFETCH(int, flat);
    TestTree tree({u"a/"_s});
    BrowserSettings settings;
    settings.m_strBrowseFolder = tree.Path(u"a"_s);
    // m_bFlatToolBar is an int; any non-zero value is expected to give auto-raised tool buttons.
    settings.m_bFlatToolBar = flat;
    CMainFrame frame(settings);
    // The Back button stands for the whole toolbar. The frame is never shown, so the style must
    // already be set when the frame is constructed.
    const auto *back = qobject_cast<QToolButton *>(frame.ToolBar()->widgetForAction(frame.Action(ID_BACK)));
    QVERIFY(back);
    QCOMPARE(back->autoRaise(), flat != 0);
}

// In an archive Tree Size sizes the file system that holds it; the folder around it then
// shows its folders' sizes.
void tst_FrameDetails::treeSizeInArchive()
{
    TestTree tree({u"folder/data#5000"_s});
    QVERIFY(WriteArchive(tree.Path(u"pack.zip"_s), FixtureFormat::Zip, {FixtureEntry::F("one.txt", "1")}));
    FrameFixture f(tree.Path(u"pack.zip"_s));
    QTRY_VERIFY_WITH_TIMEOUT(f.List()->Kind() == LK_ARCHIVE && !f.List()->IsBusy(), WAIT_MS);
    CSlListView::Hooks hooks = f.List()->CurrentHooks();
    // Returning the tree's root as the mount point makes Tree Size size only the temporary tree
    // and not the real file system that holds it.
    hooks.mountPointOf = [&tree](const QString &) { return tree.Root(); };
    f.List()->SetHooks(hooks);
    QAction *treeSize = f.frame->Action(ID_TREE_SIZE);
    QVERIFY(treeSize->isEnabled());
    QSignalSpy listed(f.List(), &CSlListView::ListingDone);
    treeSize->trigger();
    // This wait is longer than WAIT_MS because sizing a file system can take much longer than one
    // folder read.
    QVERIFY(listed.wait(20000));
    QTRY_VERIFY_WITH_TIMEOUT(!f.List()->IsStoppable() && !f.List()->IsBusy(), WAIT_MS);
    // After Tree Size the list is still the archive's list; the sizes are shown only in the folder
    // around it.
    QCOMPARE(f.List()->Kind(), int(LK_ARCHIVE));
    f.frame->NavigateTo(tree.Root());
    QVERIFY(f.Opened(tree.Root()));
    // The sizes found while inside the archive are expected to still be known after navigating to
    // the folder around it.
    QVERIFY(f.List()->IsSizesKnown());
    const int row = int(f.Names().indexOf(u"folder"_s));
    // The size column is looked up for LK_FILES_WITH_USE, the kind the test expects the folder
    // list to have once sizes are known.
    QCOMPARE(f.List()->Model()->index(row, ColumnPosition(LK_FILES_WITH_USE, CK_SIZE)).data().toString(),
             u"5KB"_s);
}

// While Tree Size reads, the status bar names the folder it reads, as it is.
void tst_FrameDetails::treeSizeStatusNamesFolder()
{
    // A large real folder is used so that reading it may last long enough for progress messages to
    // appear; when it does not, the test is skipped below.
    const QString big = u"/usr"_s;
    FrameFixture f(big);
    QVERIFY(f.Opened(big));
    CSlListView::Hooks hooks = f.List()->CurrentHooks();
    // The mount point is set to big itself, so sizing stays within /usr.
    hooks.mountPointOf = [big](const QString &) { return big; };
    f.List()->SetHooks(hooks);
    QStringList seen;
    connect(f.frame->statusBar(), &QStatusBar::messageChanged, this, [&](const QString &text) {
        // Only messages shown while the list can be stopped, that is while sizing runs, are
        // collected.
        if (f.List()->IsStoppable())
            seen.append(text);
    });
    f.frame->Action(ID_TREE_SIZE)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!f.List()->IsStoppable() && !f.List()->IsBusy(), 30000);
    // Empty messages, which only clear the status bar, are dropped before checking.
    seen.removeAll(QString());
    if (seen.isEmpty())
        QSKIP("the folder was sized before its progress was shown");
    for (const QString &text : std::as_const(seen))
        QVERIFY2(text == big || text.startsWith(big + u'/'), qPrintable(text));
}

// An Expand Subfolders that has found no file yet says "no objects", not "0 file(s)".
void tst_FrameDetails::emptyListUnderWaySaysNoObjects()
{
    TestTree tree;
    // 1500 folders, each holding an empty folder and no file, keep Expand Subfolders busy for a
    // while without finding anything to list.
    for (int i = 0; i < 1500; ++i)
        tree.MakeDir(u"e/d%1/inner"_s.arg(i));
    FrameFixture f(tree.Path(u"e"_s));
    QVERIFY(f.Opened(tree.Path(u"e"_s)));
    const QString soFar = FormatPrintf(LoadSlString(IDS_SL_FILES_SO_FAR), {u"0"_s, QString()});
    // Only the text up to and including the first space is kept, so the match does not depend on
    // the rest of the formatted text.
    const QString soFarHead = soFar.left(soFar.indexOf(u' ') + 1);
    QStringList wrong;
    connect(f.frame->statusBar(), &QStatusBar::messageChanged, this, [&](const QString &text) {
        // A message is recorded as wrong when it starts like a files-so-far text while the list
        // has no entry rows yet.
        if (f.List()->Model()->EntryRowCount() == 0 && text.startsWith(soFarHead))
            wrong.append(text);
    });
    f.frame->Action(ID_EXPAND_SUBFOLDERS)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(f.List()->Kind() == LK_EXPANDED && !f.List()->IsStoppable() && !f.List()->IsBusy(),
                             20000);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u" | "_s)));
    // When the expansion ends with no file found, the status line must say "no objects".
    QCOMPARE(f.frame->statusBar()->currentMessage(), LoadSlString(IDS_SL_NO_OBJECTS));
}

REGISTER_TEST(tst_FrameDetails)
#include "tst_FrameDetails.moc"
