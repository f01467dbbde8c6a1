// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PromptHandler.h"
#include "scanlet/fileops/SlFileOp.h"
#include "tests/scanlet_shell/TreeFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

// Folders in the tree as drop targets, deleted and renamed in place.
class tst_TreeOps : public QObject, private TreeFixture
{
    Q_OBJECT

private:
    // Each test queues the answers it expects to be asked for. Cleanup requires every queued
    // answer to have been used, so a prompt the code never shows also fails the test.
    ScriptedPrompt m_prompt;

    // The middle of the item, scrolled into the middle of the view first.
    QPoint Center(const QString &rel) const
    {
        const QModelIndex index = Model().IndexOf(FindNode(Model(), P(rel)));
        // Scrolling first keeps the rectangle inside the viewport; a point off screen would miss
        // the item and land the drag elsewhere.
        m_view->scrollTo(index, QAbstractItemView::PositionAtCenter);
        return m_view->visualRect(index).center();
    }
    static QMimeData *Data(const QStringList &paths)
    {
        // The caller owns the returned object; the tests wrap it in a unique_ptr because the
        // events only borrow it.
        auto *data = new QMimeData;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data->setUrls(urls);
        return data;
    }
    // Enter and move to pos; the effect, IgnoreAction when refused.
    Qt::DropAction DragTo(QMimeData *data, QPoint pos, Qt::KeyboardModifiers modifiers)
    {
        // Both events offer copy and move and leave the choice to the view; only the move event's
        // answer is reported.
        QDragEnterEvent enter(pos, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(m_view->viewport(), &enter);
        QDragMoveEvent move(pos, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(m_view->viewport(), &move);
        // A move can be accepted while its action is still IgnoreAction. That happens for the
        // into-itself rows, so acceptance is kept apart from the returned effect.
        m_bMoveTaken = move.isAccepted();
        return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    }
    bool m_bMoveTaken = false; // the last move was taken, so letting go would reach the drop
    bool DropAt(QMimeData *data, QPoint pos, Qt::KeyboardModifiers modifiers)
    {
        // No enter or move precedes this drop, so it relies on the view state left by the last
        // DragTo.
        QDropEvent drop(pos, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(m_view->viewport(), &drop);
        return drop.isAccepted();
    }
    bool WaitForOp() const
    {
        // Both the view's own flag and the global running flag must clear; gives up after 20 s and
        // returns false.
        return QTest::qWaitFor([this] { return !m_view->IsFileOpBusy() && !IsFileOpRunning(); }, 20000);
    }

private Q_SLOTS:
    void init()
    {
        // A fresh prompt per row, so queued answers and recorded calls from an earlier row do not
        // leak in.
        m_prompt = ScriptedPrompt{};
        InstallPromptHandler(&m_prompt);
        QVERIFY(OpenTree({u"w/a/inner/x.txt=x"_s, u"w/b/"_s, u"w/c/deep/"_s, u"w/file.txt=f"_s}, u"w"_s));
        // Files are not items, so after opening w only its three folders are children.
        QVERIFY(Expand(u"w"_s));
        QCOMPARE(ChildNames(Model(), P(u"w"_s)), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    }
    void cleanup()
    {
        // Any operation still running is awaited before the tree is closed, so it does not touch
        // removed files.
        QVERIFY(QTest::qWaitFor([] { return !IsFileOpRunning(); }, 20000));
        CloseTree();
        InstallPromptHandler(nullptr);
        QCOMPARE(m_prompt.Unused(), 0);
    }

    void dropRule_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("onto");
        // Modifiers and effect travel as ints and are cast back in dropRule.
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("effect");
        QTest::newRow("same file system moves") << u"w/file.txt"_s << u"w/b"_s << 0 << int(Qt::MoveAction);
        QTest::newRow("ctrl copies") << u"w/file.txt"_s << u"w/b"_s << int(Qt::ControlModifier) << int(Qt::CopyAction);
        QTest::newRow("shift moves") << u"w/file.txt"_s << u"w/b"_s << int(Qt::ShiftModifier) << int(Qt::MoveAction);
        // Dropping a file onto the folder that already holds it is refused with no message.
        QTest::newRow("its own folder: nothing") << u"w/file.txt"_s << u"w"_s << 0 << int(Qt::IgnoreAction);
        QTest::newRow("into itself refused") << u"w/a"_s << u"w/a"_s << int(Qt::ControlModifier) << int(Qt::IgnoreAction);
        // w is the parent of the target w/c, so this move would put w inside itself.
        QTest::newRow("into its subfolder refused") << u"w"_s << u"w/c"_s << 0 << int(Qt::IgnoreAction);
    }
    void dropRule()
    {
        QFETCH(QString, item);
        QFETCH(QString, onto);
        QFETCH(int, modifiers);
        QFETCH(int, effect);
        // Owns the data across both the drag and the drop.
        std::unique_ptr<QMimeData> data(Data({P(item)}));
        const auto mods = Qt::KeyboardModifiers(modifiers);
        QCOMPARE(int(DragTo(data.get(), Center(onto), mods)), effect);
        // The hovered folder is marked as the drop target even when the drop is refused; the drop
        // clears the mark.
        QCOMPARE(m_view->DropTargetNode(), FindNode(Model(), P(onto)));
        // Snapshot taken so a refused drop can be shown to change nothing on disk.
        const QStringList before = m_tree->List(u"w"_s);
        QCOMPARE(DropAt(data.get(), Center(onto), mods), effect != Qt::IgnoreAction);
        QCOMPARE(m_view->DropTargetNode(), nullptr);
        if (effect == Qt::IgnoreAction) {
            QCOMPARE(m_tree->List(u"w"_s), before);
            // Into itself is told while dragging and on letting go; the own folder is quiet.
            const bool told = item == u"w/a"_s || item == u"w"_s;
            QCOMPARE(m_bMoveTaken, told);
            QCOMPARE(m_host->Calls(u"ShowError:"_s).size(), told ? 1 : 0);
            if (told)
                QVERIFY(m_host->Calls(u"ShowStatus:"_s).last().contains(u"into itself"_s));
            return;
        }
        // Accepted drops run in the background; once done, b holds the file, and the source
        // remains only for a copy.
        QVERIFY(WaitForOp());
        QCOMPARE(m_tree->List(u"w/b"_s), QStringList{u"file.txt"_s});
        QCOMPARE(m_tree->Exists(u"w/file.txt"_s), effect == Qt::CopyAction);
    }

    // A folder moved onto a sibling: the old parent and the target are read again once each.
    void moveFolderRefreshesBoth()
    {
        // b is opened first, so the drop lands on a folder whose children are already items.
        QVERIFY(Expand(u"w/b"_s));
        std::unique_ptr<QMimeData> data(Data({P(u"w/a"_s)}));
        QCOMPARE(DragTo(data.get(), Center(u"w/b"_s), Qt::NoModifier), Qt::MoveAction);
        QVERIFY(DropAt(data.get(), Center(u"w/b"_s), Qt::NoModifier));
        QVERIFY(WaitForOp());
        // The old parent w is read again and a leaves it.
        QTRY_COMPARE_WITH_TIMEOUT(ChildNames(Model(), P(u"w"_s)), (QStringList{u"b"_s, u"c"_s}), 5000);
        // The old parent holds the target, so only it was read again; the target opens anew.
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->IsBusy(), 5000);
        QVERIFY(Expand(u"w/b"_s));
        QTRY_COMPARE_WITH_TIMEOUT(ChildNames(Model(), P(u"w/b"_s)), QStringList{u"a"_s}, 5000);
        // The moved folder keeps its contents, checked down to the file's bytes.
        QCOMPARE(m_tree->Read(u"w/b/a/inner/x.txt"_s), QByteArray("x"));
    }

    // Hovering over a closed folder opens it; near the bottom edge the highlight walks down.
    void hoverExpandsAndEdgeScrolls()
    {
        std::unique_ptr<QMimeData> data(Data({P(u"w/file.txt"_s)}));
        const QModelIndex c = Model().IndexOf(FindNode(Model(), P(u"w/c"_s)));
        QVERIFY(!m_view->isExpanded(c));
        DragTo(data.get(), Center(u"w/c"_s), Qt::NoModifier);
        // The longer timeout covers the hover delay plus reading c.
        QTRY_COMPARE_WITH_TIMEOUT(ChildNames(Model(), P(u"w/c"_s)), QStringList{u"deep"_s}, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->IsBusy(), 5000);
        QVERIFY(m_view->isExpanded(Model().IndexOf(FindNode(Model(), P(u"w/c"_s)))));

        // Shrinking the view leaves rows below the viewport, so there is something to scroll to.
        m_view->resize(400, 150);
        QTRY_VERIFY(m_view->viewport()->height() < 160);
        QPoint bottom = Center(u"w/a"_s);
        // Three pixels above the bottom edge, inside the zone that scrolls.
        bottom.setY(m_view->viewport()->height() - 3);
        QDragMoveEvent move(bottom, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &move);
        const CSlTreeNode *first = m_view->DropTargetNode();
        QVERIFY(first);
        // No further event is sent: a timer alone must move the highlight to another node.
        QTRY_VERIFY_WITH_TIMEOUT(m_view->DropTargetNode() && m_view->DropTargetNode() != first, 5000);
        // Leaving the view clears the drop target.
        QDragLeaveEvent leave;
        QApplication::sendEvent(m_view->viewport(), &leave);
        QCOMPARE(m_view->DropTargetNode(), nullptr);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << IDYES;
        QTest::newRow("no") << IDNO;
    }
    void deleteAsksFirst()
    {
        QFETCH(int, answer);
        // A link inside a points at b, and b holds a file; deleting a must remove the link without
        // reaching b's contents.
        m_tree->MakeLink(u"w/a/inner/outlink"_s, P(u"w/b"_s));
        m_tree->MakeFile(u"w/b/keep.txt"_s, "k");
        m_view->setCurrentIndex(Model().IndexOf(FindNode(Model(), P(u"w/a"_s))));
        QVERIFY(m_view->CanDelete());
        // One queued answer; permanent deletion must ask exactly once, with this caption and
        // message.
        m_prompt.Queue(answer);
        m_view->DeleteSelected(true); // Shift+Delete: for good
        QCOMPARE(m_prompt.m_calls.size(), 1);
        QCOMPARE(m_prompt.m_calls[0].caption, u"Delete"_s);
        QCOMPARE(m_prompt.m_calls[0].message, u"'a'以下の全てのファイルまたはフォルダを削除してもよろしいですか？"_s);
        // Waits in both rows; for "no", the checks below show nothing was removed.
        QVERIFY(WaitForOp());
        const bool deleted = answer == IDYES;
        QCOMPARE(m_tree->Exists(u"w/a"_s), !deleted);
        QCOMPARE(m_tree->List(u"w/b"_s), QStringList{u"keep.txt"_s}); // the link went, not its target
        if (deleted)
            QTRY_COMPARE_WITH_TIMEOUT(ChildNames(Model(), P(u"w"_s)), (QStringList{u"b"_s, u"c"_s}), 5000);
    }

    void renameInPlace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("onDisk");
        QTest::addColumn<bool>("error");
        // onDisk is the whole listing of w afterwards; refused names leave it unchanged and show
        // one error.
        QTest::newRow("renamed") << u"z"_s << QStringList{u"b"_s, u"c"_s, u"file.txt"_s, u"z"_s} << false;
        QTest::newRow("existing refused") << u"b"_s << QStringList{u"a"_s, u"b"_s, u"c"_s, u"file.txt"_s} << true;
        QTest::newRow("slash refused") << u"b/x"_s << QStringList{u"a"_s, u"b"_s, u"c"_s, u"file.txt"_s} << true;
    }
    // F2's editor on a folder two levels down; afterwards the folder is shown under its new name.
    void renameInPlace()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, onDisk);
        QFETCH(bool, error);
        m_view->setCurrentIndex(Model().IndexOf(FindNode(Model(), P(u"w/a"_s))));
        // The selection must settle before editing begins.
        QTRY_VERIFY_WITH_TIMEOUT(Idle(), 5000);
        QVERIFY(m_view->CanRename());
        m_view->StartRename();
        QLineEdit *editor = nullptr;
        // The in-place editor is looked up as a QLineEdit child of the viewport and must be
        // visible.
        QTRY_VERIFY((editor = m_view->viewport()->findChild<QLineEdit *>()) && editor->isVisible());
        QCOMPARE(editor->text(), u"a"_s);
        editor->setText(name);
        // The editor may be deleted after it commits, and the QPointer then goes null, so the wait
        // below accepts either gone or hidden.
        QPointer<QLineEdit> guard = editor;
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!guard || !guard->isVisible()); // the delegate commits queued
        // Disk and error checks poll, because the commit is queued.
        QTRY_COMPARE(m_tree->List(u"w"_s), onDisk);
        QTRY_COMPARE(m_host->Calls(u"ShowError:"_s).size(), error ? 1 : 0);
        if (!error) {
            // The renamed folder is sorted anew among its siblings and becomes the frame's current
            // folder.
            QTRY_COMPARE_WITH_TIMEOUT(ChildNames(Model(), P(u"w"_s)), (QStringList{u"b"_s, u"c"_s, u"z"_s}), 5000);
            QTRY_VERIFY_WITH_TIMEOUT(m_host->calls.contains(u"SetCurrentFolder:"_s + P(u"w/z"_s)), 5000);
        } else {
            QCOMPARE(ChildNames(Model(), P(u"w"_s)), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        }
    }

    void contextMenuItems()
    {
        const QModelIndex b = Model().IndexOf(FindNode(Model(), P(u"w/b"_s)));
        // The signal is emitted directly at b's centre, standing for a right click there.
        Q_EMIT m_view->customContextMenuRequested(m_view->visualRect(b).center());
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = m_view->findChild<QMenu *>()) && menu->isVisible());
        QStringList names;
        // Separators are skipped, and a submenu is named by its menu's objectName; order counts in
        // the comparison.
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                names.append(action->menu() ? action->menu()->objectName() : action->objectName());
        QCOMPARE(names, (QStringList{u"actionOpen"_s, u"menuOpenWith"_s, u"actionCut"_s, u"actionCopy"_s, u"actionPaste"_s,
                                     u"actionCopyPath"_s, u"actionRename"_s, u"actionDelete"_s, u"actionTerminal"_s}));
        // The right click leaves the selection where it was.
        QCOMPARE(m_view->SelectedPath(), P(u"w"_s));
        // Copy Path copies the right-clicked item, w/b, not the selected w.
        menu->findChild<QAction *>(u"actionCopyPath"_s)->trigger();
        menu->close();
        QCOMPARE(QApplication::clipboard()->text(), P(u"w/b"_s));
    }
};

REGISTER_TEST(tst_TreeOps)
#include "tst_TreeOps.moc"
