// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PromptHandler.h"
#include "scanlet/fileops/FileOpDlg.h"
#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/list/SlListDragDrop.h"
#include "tests/scanlet_fileops/PrivateTrash.h"
#include "tests/scanlet_list/ListFixture.h"
#include "tests/support/FindChild.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QThread>
#include <QUrl>
#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// What another program's drag carries: a plain uri-list.
QMimeData *OutsideData(const QStringList &paths)
{
    // The caller owns the returned QMimeData; the tests hold it in a unique_ptr. Each path becomes
    // a file URL through QUrl::fromLocalFile.
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// accepted tells whether the move event was accepted; action is the drop action the view proposed,
// set to IgnoreAction when the move was not accepted, so a refused drag compares as IgnoreAction.
struct DragResult {
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// A drag entering the list's viewport and moving to pos, as the platform delivers it.
DragResult DragTo(ListWindow &window, QMimeData *data, QPoint pos, Qt::KeyboardModifiers modifiers,
                  Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction)
{
    QWidget *viewport = window.view->ItemView()->viewport();
    // Enter, then move, as the platform sends them; the result is read from the move event because
    // the view decides by the position under the cursor.
    QDragEnterEvent enter(pos, actions, data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(pos, actions, data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &move);
    return {move.isAccepted(), move.isAccepted() ? move.dropAction() : Qt::IgnoreAction};
}

bool DropAt(ListWindow &window, QMimeData *data, QPoint pos, Qt::KeyboardModifiers modifiers,
            Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction)
{
    // The tests call DragTo first at the same position and with the same data, so this drop
    // follows a move as in a real drag.
    QDropEvent drop(pos, actions, data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(window.view->ItemView()->viewport(), &drop);
    return drop.isAccepted();
}

QPoint RowCenter(const ListWindow &window, const QString &name)
{
    // The centre of the named item's first-column cell: the point a drag onto that item aims at.
    return window.view->ItemView()->visualRect(window.Model().index(window.RowOf(name), 0)).center();
}

QPoint EmptyArea(const ListWindow &window)
{
    const QWidget *viewport = window.view->ItemView()->viewport();
    // Bottom centre of the viewport, 4 pixels above its edge, below the few rows these tests list:
    // a point over no item.
    return QPoint(viewport->width() / 2, viewport->height() - 4);
}

// Waits for the operation the view started to report back.
bool WaitForOp(const ListWindow &window)
{
    // Both the view's own busy flag and the global running state must clear; up to 20 seconds is
    // allowed.
    return QTest::qWaitFor([&] { return !window.view->IsFileOpBusy() && !IsFileOpRunning(); }, 20000);
}

// The device of the file system holding the path, used to tell whether two paths share a file
// system.
dev_t DeviceOf(const QString &path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_dev;
}

// The list's names in plain name order (the list puts folders first).
QStringList SortedNames(const ListWindow &window)
{
    // Sorted so the result compares directly with the sorted expected listings.
    QStringList names = window.Names();
    names.sort();
    return names;
}

} // namespace

class tst_SlListFileOps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void dropRule_data();
    void dropRule();
    void dropOntoOtherFileSystem_data();
    void dropOntoOtherFileSystem();
    void dropIntoItselfRefused();
    void dropWhileRunningRefusedThenCancel();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void cutAndPaste();
    void dropFromOutsideWithOddName();

private:
    // Answers the operations' questions from a queue and records each call; it is reset and
    // installed before each test, and cleanup requires every queued answer to be used.
    ScriptedPrompt m_prompt;
    // One private trash for the whole class, made in initTestCase before any test runs.
    std::unique_ptr<PrivateTrash> m_trash;
};

void tst_SlListFileOps::initTestCase()
{
    // Made before the first test; deleteAsksFirst skips when it is not active.
    m_trash = std::make_unique<PrivateTrash>();
}

void tst_SlListFileOps::init()
{
    // A fresh prompt for each test, so answers and recorded calls from one test do not reach the
    // next.
    m_prompt = ScriptedPrompt{};
    InstallPromptHandler(&m_prompt);
}

void tst_SlListFileOps::cleanup()
{
    // Waits for any operation a test left running before removing the handler, because a running
    // operation can still ask a question.
    QVERIFY(QTest::qWaitFor([] { return !IsFileOpRunning(); }, 20000));
    InstallPromptHandler(nullptr);
    // Each queued answer must have been used: a test that queues an answer expects exactly that
    // question.
    QCOMPARE(m_prompt.Unused(), 0);
}

void tst_SlListFileOps::dropRule_data()
{
    QTest::addColumn<QString>("onto");      // an item name, or empty for the free area
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("effect");        // Qt::DropAction; IgnoreAction: refused
    QTest::addColumn<QStringList>("shown"); // the shown folder afterwards
    QTest::addColumn<QStringList>("sub");   // the folder "sub" afterwards
    // When nothing moves, both items stay in the shown folder.
    const QStringList both{u"a.txt"_s, u"sub"_s};
    // The drag carries a.txt's own path, so a plain drop onto sub in the same file system moves
    // it.
    QTest::newRow("onto subfolder moves") << u"sub"_s << 0 << int(Qt::MoveAction)
                                          << QStringList{u"sub"_s} << QStringList{u"a.txt"_s};
    QTest::newRow("ctrl copies") << u"sub"_s << int(Qt::ControlModifier) << int(Qt::CopyAction)
                                 << both << QStringList{u"a.txt"_s};
    QTest::newRow("shift moves") << u"sub"_s << int(Qt::ShiftModifier) << int(Qt::MoveAction)
                                 << QStringList{u"sub"_s} << QStringList{u"a.txt"_s};
    // Shift takes precedence: Shift+Ctrl still moves.
    QTest::newRow("shift wins over ctrl") << u"sub"_s << int(Qt::ShiftModifier | Qt::ControlModifier)
                                          << int(Qt::MoveAction) << QStringList{u"sub"_s} << QStringList{u"a.txt"_s};
    // Let go where it started: nothing; Ctrl makes a copy that reads as one.
    QTest::newRow("own folder does nothing") << QString() << 0 << int(Qt::IgnoreAction) << both << QStringList{};
    QTest::newRow("own folder, ctrl copies") << QString() << int(Qt::ControlModifier) << int(Qt::CopyAction)
                                             << QStringList{u"a (copy).txt"_s, u"a.txt"_s, u"sub"_s} << QStringList{};
    // A file is no target, so the drop goes to the shown folder, which is a.txt's own; with Ctrl
    // this gives the copy "a (copy).txt".
    QTest::newRow("onto a file targets the shown folder") << u"a.txt"_s << int(Qt::ControlModifier) << int(Qt::CopyAction)
                                                          << QStringList{u"a (copy).txt"_s, u"a.txt"_s, u"sub"_s} << QStringList{};
    QTest::newRow("onto a file, plain: nothing") << u"a.txt"_s << 0 << int(Qt::IgnoreAction) << both << QStringList{};
    // A move into the item's own folder cannot happen, so Shift is refused here; unlike the plain
    // case the drag is still taken, so the refusal can be explained.
    QTest::newRow("own folder with shift refused") << QString() << int(Qt::ShiftModifier) << int(Qt::IgnoreAction)
                                                   << both << QStringList{};
}

// The list's own item dragged onto a folder item, a file item or the free area.
void tst_SlListFileOps::dropRule()
{
    QFETCH(QString, onto);
    QFETCH(int, modifiers);
    QFETCH(int, effect);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, sub);
    TestTree tree({u"a.txt=alpha"_s, u"sub/"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Root()));
    const QPoint pos = onto.isEmpty() ? EmptyArea(window) : RowCenter(window, onto);
    // The item is dragged as a uri-list of its path, the same data another program would send.
    std::unique_ptr<QMimeData> data(OutsideData({tree.Path(u"a.txt"_s)}));
    const auto mods = Qt::KeyboardModifiers(modifiers);
    const DragResult drag = DragTo(window, data.get(), pos, mods);
    QCOMPARE(int(drag.action), effect);
    // Only a refusal worth telling (Shift onto the own folder) takes the drop.
    QCOMPARE(drag.accepted, effect != Qt::IgnoreAction || mods == Qt::ShiftModifier);
    // The folder item under the cursor is highlighted; a file or the free area is not.
    QCOMPARE(window.view->DragDrop()->DropRow(), onto == u"sub"_s ? window.RowOf(u"sub"_s) : -1);
    if (onto == u"sub"_s) {
        // The highlight is a child widget of the viewport named "dropHighlight".
        auto *highlight = window.view->ItemView()->viewport()->findChild<QWidget *>(u"dropHighlight"_s);
        QVERIFY(highlight && highlight->isVisible());
    }
    if (effect == Qt::IgnoreAction) {
        // A refused drop is not accepted and starts no operation.
        QVERIFY(!DropAt(window, data.get(), pos, mods));
        QVERIFY(!IsFileOpRunning());
    } else {
        QVERIFY(DropAt(window, data.get(), pos, mods));
        QVERIFY(WaitForOp(window));
        QTRY_COMPARE(SortedNames(window), shown);
    }
    // Whatever the outcome, the drop clears the highlighted row.
    QCOMPARE(window.view->DragDrop()->DropRow(), -1);
    QCOMPARE(tree.List(), shown);
    // sub's listing shows where a.txt went: there after a move or copy onto sub, empty otherwise.
    QCOMPARE(tree.List(u"sub"_s), sub);
}

void tst_SlListFileOps::dropOntoOtherFileSystem_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("effect");
    // On another file system a plain drop copies instead of moving, and Shift still forces a move.
    QTest::newRow("copies") << 0 << int(Qt::CopyAction);
    QTest::newRow("shift moves") << int(Qt::ShiftModifier) << int(Qt::MoveAction);
}

void tst_SlListFileOps::dropOntoOtherFileSystem()
{
    QFETCH(int, modifiers);
    QFETCH(int, effect);
    TestTree source({u"f.txt=data"_s});
    // The test needs a second file system at /dev/shm and skips when the folder cannot be made or
    // shares a device with the source tree.
    QTemporaryDir shm(u"/dev/shm/sltest-XXXXXX"_s);
    if (!shm.isValid() || DeviceOf(shm.path()) == DeviceOf(source.Root()))
        QSKIP("no second file system at /dev/shm");
    ListWindow window;
    QVERIFY(window.Show(shm.path()));
    std::unique_ptr<QMimeData> data(OutsideData({source.Path(u"f.txt"_s)}));
    const auto mods = Qt::KeyboardModifiers(modifiers);
    QCOMPARE(int(DragTo(window, data.get(), EmptyArea(window), mods).action), effect);
    QVERIFY(DropAt(window, data.get(), EmptyArea(window), mods));
    QVERIFY(WaitForOp(window));
    QTRY_COMPARE(window.Names(), QStringList{u"f.txt"_s});
    // The source file remains only after a copy.
    QCOMPARE(source.Exists(u"f.txt"_s), effect == Qt::CopyAction);
}

// A folder onto itself or into its own subfolder: no effect while dragging, and a dropped one is
// refused with a message before anything happens.
void tst_SlListFileOps::dropIntoItselfRefused()
{
    // tree lies inside parent, so dragging tree itself or its parent both aim at a place inside
    // the dragged folder.
    TestTree tree({u"parent/tree/sub/x.txt=x"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Path(u"parent/tree"_s)));
    for (const QString &item : {u"parent/tree"_s, u"parent"_s}) {
        std::unique_ptr<QMimeData> data(OutsideData({tree.Path(item)}));
        // Onto the subfolder item, and onto the free area (the shown folder, which is inside).
        for (const QPoint &pos : {RowCenter(window, u"sub"_s), EmptyArea(window)}) {
            // Errors are cleared before each attempt, so the count below covers that attempt
            // alone.
            window.errors.clear();
            const DragResult drag = DragTo(window, data.get(), pos, Qt::NoModifier);
            // Taken with no action, so that letting go reaches the drop, which says why.
            QVERIFY(drag.accepted);
            QCOMPARE(drag.action, Qt::IgnoreAction);
            QVERIFY2(window.host.status.contains(u"into itself"_s), qPrintable(window.host.status));
            QVERIFY(!DropAt(window, data.get(), pos, Qt::NoModifier));
            QCOMPARE(window.errors.size(), 1);
            QVERIFY(window.errors[0].contains(u"into itself"_s));
        }
    }
    // Nothing ran, and the tree is as it was created.
    QVERIFY(!IsFileOpRunning());
    QCOMPARE(tree.List(u"parent/tree"_s), QStringList{u"sub"_s});
    QCOMPARE(tree.List(u"parent/tree/sub"_s), QStringList{u"x.txt"_s});
}

// While one operation runs (here waiting for an answer), a drop is refused with a status text;
// the progress window shows after a second, and its Cancel ends the operation with the old
// target in place.
void tst_SlListFileOps::dropWhileRunningRefusedThenCancel()
{
    TestTree tree({u"src/f.txt=new"_s, u"src/g.txt=g"_s, u"dst/f.txt=old"_s, u"other.txt=o"_s});
    // Set by the test only after Cancel is pressed; the prompt's callback spins until then.
    std::atomic_bool release{false};
    // dst already holds an f.txt, so the copy asks a question; IDNO is queued for it, but its
    // callback blocks until release is set, which keeps the operation running.
    m_prompt.Queue(IDNO, [&] {
        while (!release.load())
            QThread::msleep(5);
    });
    ListWindow window;
    QVERIFY(window.Show(tree.Path(u"dst"_s)));
    std::unique_ptr<QMimeData> first(OutsideData({tree.Path(u"src/f.txt"_s), tree.Path(u"src/g.txt"_s)}));
    // Ctrl makes it a copy; the drag comes first, so the drop follows a move.
    DragTo(window, first.get(), EmptyArea(window), Qt::ControlModifier);
    QVERIFY(DropAt(window, first.get(), EmptyArea(window), Qt::ControlModifier));
    // The view reports busy right after the drop, while the copy waits on the question.
    QVERIFY(window.view->IsFileOpBusy());

    std::unique_ptr<QMimeData> second(OutsideData({tree.Path(u"other.txt"_s)}));
    QCOMPARE(DragTo(window, second.get(), EmptyArea(window), Qt::ControlModifier).action, Qt::IgnoreAction);
    QVERIFY(window.host.status.contains(u"still running"_s));
    window.errors.clear();
    QVERIFY(!DropAt(window, second.get(), EmptyArea(window), Qt::ControlModifier));
    QCOMPARE(window.errors.size(), 1);
    QVERIFY(window.errors[0].contains(u"still running"_s));

    // The progress dialog is read from the global file operation request and must become visible
    // within 3 seconds.
    CFileOpDlg *dlg = GetFileOpRequest().pDialog;
    QVERIFY(dlg);
    QTRY_VERIFY_WITH_TIMEOUT(dlg->isVisible(), 3000);
    QCOMPARE(dlg->windowTitle(), u"Copy"_s);
    QTest::mouseClick(Child(*dlg, "cancel"), Qt::LeftButton);
    // Released only after Cancel, so the operation meets the cancellation once the question
    // returns.
    release.store(true);
    QVERIFY(WaitForOp(window));
    QVERIFY(!GetFileOpRequest().pDialog); // closed by the view
    // dst is unchanged: g.txt was not copied and f.txt keeps "old".
    QCOMPARE(tree.List(u"dst"_s), QStringList{u"f.txt"_s});
    QCOMPARE(tree.Read(u"dst/f.txt"_s), QByteArray("old"));
}

void tst_SlListFileOps::deleteAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    // With Yes only keep.txt stays; with No all four items remain.
    QTest::newRow("yes") << IDYES << QStringList{u"keep.txt"_s};
    QTest::newRow("no") << IDNO << QStringList{u"folder"_s, u"keep.txt"_s, u"link"_s, u"x.txt"_s};
}

// Delete from the context menu: the question names the count, the items go to the trash, and
// a link to a folder goes without what it points to.
void tst_SlListFileOps::deleteAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    // Without an active private trash the test could not look into the trash, so it skips.
    if (!m_trash->IsActive())
        QSKIP("GLib read its folders before this class: run it on its own");
    // Emptied first, so the count at the end covers only this test's items.
    m_trash->Empty();
    TestTree tree({u"shown/folder/deep/y.txt=y"_s, u"shown/x.txt=x"_s, u"shown/keep.txt=k"_s,
                   u"shown/link->../outside"_s, u"outside/z.txt=z"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Path(u"shown"_s)));
    window.Select({u"folder"_s, u"x.txt"_s, u"link"_s});
    m_prompt.Queue(answer);
    window.view->ShowContextMenu();
    QMenu *menu = nullptr;
    // The menu is created as a child of the view and shown asynchronously, so it is polled for.
    QTRY_VERIFY((menu = window.view->findChild<QMenu *>()) && menu->isVisible());
    QAction *remove = menu->findChild<QAction *>(u"actionDelete"_s);
    QVERIFY(remove && remove->isEnabled());
    remove->trigger();
    menu->close();
    // Exactly one question, answered with the queued answer and asked before anything is moved.
    QCOMPARE(m_prompt.m_calls.size(), 1);
    QCOMPARE(m_prompt.m_calls[0].caption, u"Move to Trash"_s);
    QCOMPARE(m_prompt.m_calls[0].message, u"3個のファイルまたはフォルダをごみ箱へ移動してもよろしいですか？"_s);
    QVERIFY(WaitForOp(window));
    QTRY_COMPARE(SortedNames(window), left);
    QCOMPARE(tree.List(u"shown"_s), left);
    // outside still holds z.txt: deleting the link did not follow it.
    QCOMPARE(tree.List(u"outside"_s), QStringList{u"z.txt"_s});
    // With No nothing reaches the trash.
    QCOMPARE(m_trash->Contents().size(), answer == IDYES ? 6 : 0);
}

// Cut in one folder, paste in another: the files move, and the clipboard no longer offers them.
void tst_SlListFileOps::cutAndPaste()
{
    TestTree tree({u"one/a.txt=a"_s, u"one/b.txt=b"_s, u"two/"_s});
    ListWindow window;
    QVERIFY(window.Show(tree.Path(u"one"_s)));
    window.Select({u"a.txt"_s, u"b.txt"_s});
    window.view->ShowContextMenu();
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = window.view->findChild<QMenu *>()) && menu->isVisible());
    menu->findChild<QAction *>(u"actionCut"_s)->trigger();
    menu->close();
    // The clipboard is read back right after Cut.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    // The GNOME format: "cut", then one encoded file URL per line, with no trailing newline.
    QCOMPARE(data->data(u"x-special/gnome-copied-files"_s),
             "cut\n" + QUrl::fromLocalFile(tree.Path(u"one/a.txt"_s)).toEncoded() + '\n'
                 + QUrl::fromLocalFile(tree.Path(u"one/b.txt"_s)).toEncoded());
    // The KDE marker "1" marks the clipboard content as a cut rather than a copy.
    QCOMPARE(data->data(u"application/x-kde-cutselection"_s), QByteArray("1"));

    // The same window is pointed at the second folder.
    QVERIFY(window.Show(tree.Path(u"two"_s)));
    QVERIFY(window.view->CanPaste());
    window.view->Paste();
    QVERIFY(WaitForOp(window));
    QTRY_COMPARE(window.Names(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    QCOMPARE(tree.List(u"one"_s), QStringList{});
    QVERIFY(!window.view->CanPaste());
}

// A name that is no UTF-8, dropped from another program as percent-encoded bytes.
void tst_SlListFileOps::dropFromOutsideWithOddName()
{
    TestTree tree({u"src/"_s, u"dst/"_s});
    // The byte 0xE9 on its own is not valid UTF-8, so the name can only be created and checked as
    // bytes.
    const QByteArray name("caf\xe9.txt");
    const QByteArray srcBytes = QFile::encodeName(tree.Path(u"src"_s)) + '/' + name;
    // Created with fopen on the raw bytes, without passing through QString.
    FILE *file = ::fopen(srcBytes.constData(), "w");
    QVERIFY(file);
    ::fputs("bytes", file);
    ::fclose(file);
    ListWindow window;
    QVERIFY(window.Show(tree.Path(u"dst"_s)));
    auto data = std::make_unique<QMimeData>();
    // The uri-list is built by hand with a "localhost" host and the byte written as %E9; the
    // folder path is percent-encoded with slashes kept.
    data->setData(u"text/uri-list"_s, "file://localhost" + QFile::encodeName(tree.Path(u"src"_s)).toPercentEncoding("/")
                                          + "/caf%E9.txt\r\n");
    QCOMPARE(int(DragTo(window, data.get(), EmptyArea(window), Qt::ControlModifier).action), int(Qt::CopyAction));
    QVERIFY(DropAt(window, data.get(), EmptyArea(window), Qt::ControlModifier));
    QVERIFY(WaitForOp(window));
    const QByteArray dstBytes = QFile::encodeName(tree.Path(u"dst"_s)) + '/' + name;
    struct stat st {};
    QCOMPARE(::lstat(dstBytes.constData(), &st), 0);
    // The copy exists under the same raw name in dst and holds the 5 bytes of "bytes".
    QCOMPARE(qint64(st.st_size), qint64(5));
}

REGISTER_TEST(tst_SlListFileOps)
#include "tst_SlListFileOps.moc"
