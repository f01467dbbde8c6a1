// SPDX-License-Identifier: GPL-3.0-or-later
// The Trash in the browser's frame: Delete and Shift+Delete from the keys, the Trash item
// reached through the path box, Restore and Empty Trash, on real folders with a private trash.
#include "common/PromptHandler.h"
#include "common/ui/HistComboBox.h"
#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/list/SlListView.h"
#include "scanlet/list/SlTrashView.h"
#include "scanlet/shell/BrowserSettings.h"
#include "scanlet/shell/ComboToolBar.h"
#include "scanlet/shell/FrameCommands.h"
#include "scanlet/shell/MainFrame.h"
#include "scanlet/shell/SlTreeView.h"
#include "tests/scanlet_fileops/PrivateTrash.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/scanlet_shell/FrameFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int WAIT_MS = 10000;

struct Frame : FrameFixture
{
    using FrameFixture::FrameFixture;
    CSlTrashView *Trash() const { return frame->Trash(); }
    // Selects name in the list and gives the list the focus, as a click would.
    bool SelectInList(const QString &name)
    {
        if (!QTest::qWaitFor([&] { return !List()->IsBusy() && RowOf(name) >= 0; }, WAIT_MS))
            return false;
        QAbstractItemView *view = List()->ItemView();
        view->setFocus();
        view->setCurrentIndex(List()->Model()->index(RowOf(name), 0));
        return view->hasFocus() || QTest::qWaitFor([&] { return view->hasFocus(); }, WAIT_MS);
    }
    int RowOf(const QString &name) const
    {
        for (int row = 0; row < List()->Model()->rowCount(); ++row)
            if (List()->Model()->index(row, 0).data().toString() == name)
                return row;
        return -1;
    }
    void Type(const QString &text)
    {
        QLineEdit *edit = frame->ToolBar()->PathCombo()->lineEdit();
        edit->setFocus();
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // The Trash shown with its listing done, count rows long.
    bool TrashShows(int count)
    {
        return QTest::qWaitFor([&] {
            return Trash()->isVisible() && Trash()->ItemView()->topLevelItemCount() == count;
        }, WAIT_MS);
    }

};

bool WaitForOp()
{
    return QTest::qWaitFor([] { return !IsFileOpRunning(); }, WAIT_MS);
}

} // namespace

class tst_FrameTrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void deleteKeyTrashesAndRestoreBringsBack();
    void shiftDeleteLeavesNoTrace();
    void restoreNeverReplacesAndEmptyAsksFirst();
    void trashIsNoFolderToPick();

private:
    std::unique_ptr<PrivateTrash> m_trash;
    ScriptedPrompt m_prompt;
};

void tst_FrameTrash::initTestCase()
{
    m_trash = std::make_unique<PrivateTrash>();
    QVERIFY2(m_trash->IsActive(), "GLib read its folders before this class: run it on its own");
}

void tst_FrameTrash::init()
{
    m_prompt = ScriptedPrompt{};
    InstallPromptHandler(&m_prompt);
    m_trash->Empty();
}

void tst_FrameTrash::cleanup()
{
    InstallPromptHandler(nullptr);
    QCOMPARE(m_prompt.Unused(), 0);
}

// Delete in the list asks about the trash and moves the file there; trash:/// in the path box
// shows it with its original place; Restore puts it back with its content.
void tst_FrameTrash::deleteKeyTrashesAndRestoreBringsBack()
{
    TestTree tree({u"shown/doc.txt=document"_s, u"shown/other.txt=o"_s});
    Frame f(tree.Path(u"shown"_s));
    QVERIFY(f.SelectInList(u"doc.txt"_s));
    m_prompt.Queue(IDYES);
    QTest::keyClick(f.List()->ItemView(), Qt::Key_Delete);
    QVERIFY(WaitForOp());
    QCOMPARE(m_prompt.m_calls.size(), 1);
    QCOMPARE(m_prompt.m_calls[0].message, u"1個のファイルまたはフォルダをごみ箱へ移動してもよろしいですか？"_s);
    QVERIFY(!tree.Exists(u"shown/doc.txt"_s));
    QCOMPARE(m_trash->Contents(), (QStringList{u"doc.txt"_s, u"doc.txt.trashinfo"_s}));

    f.Type(u"trash:///"_s);
    QVERIFY(f.TrashShows(1));
    QCOMPARE(f.frame->CurrentFolder(), u"trash:///"_s);
    QCOMPARE(f.frame->Tree()->currentIndex().data().toString(), u"Trash"_s);
    QTreeWidgetItem *row = f.Trash()->ItemView()->topLevelItem(0);
    QCOMPARE(row->text(0), u"doc.txt"_s);
    QCOMPARE(row->text(1), tree.Path(u"shown"_s));
    QVERIFY(!row->text(2).isEmpty());
    QCOMPARE(row->text(3), u"8"_s);
    row->setSelected(true);
    f.Trash()->RestoreSelected();
    QCOMPARE(tree.Read(u"shown/doc.txt"_s), QByteArray("document"));
    QVERIFY(f.TrashShows(0));
    QCOMPARE(m_trash->Contents(), QStringList{});
    QVERIFY(f.errors.isEmpty());
}

// Shift+Delete asks the question of deleting for good and leaves nothing in the trash.
void tst_FrameTrash::shiftDeleteLeavesNoTrace()
{
    TestTree tree({u"shown/gone.txt=g"_s, u"shown/stays.txt=s"_s});
    Frame f(tree.Path(u"shown"_s));
    QVERIFY(f.SelectInList(u"gone.txt"_s));
    m_prompt.Queue(IDYES);
    QTest::keyClick(f.List()->ItemView(), Qt::Key_Delete, Qt::ShiftModifier);
    QVERIFY(WaitForOp());
    QCOMPARE(m_prompt.m_calls.size(), 1);
    QCOMPARE(m_prompt.m_calls[0].message, u"1個のファイルまたはフォルダを削除してもよろしいですか？"_s);
    QCOMPARE(tree.List(u"shown"_s), QStringList{u"stays.txt"_s});
    QCOMPARE(m_trash->Contents(), QStringList{});
}

// Restore onto a name taken meanwhile asks for another name and replaces nothing; Empty Trash
// asks first, and No keeps everything.
void tst_FrameTrash::restoreNeverReplacesAndEmptyAsksFirst()
{
    TestTree tree({u"shown/a.txt=old"_s, u"shown/b.txt=b"_s});
    QVERIFY(MoveToTrash(tree.Path(u"shown/a.txt"_s)));
    QVERIFY(MoveToTrash(tree.Path(u"shown/b.txt"_s)));
    tree.Add(u"shown/a.txt=new"_s);
    Frame f(u"trash:///"_s);
    QVERIFY(f.TrashShows(2));
    QTreeWidget *list = f.Trash()->ItemView();
    for (int row = 0; row < 2; ++row)
        list->topLevelItem(row)->setSelected(list->topLevelItem(row)->text(0) == u"a.txt"_s);
    m_prompt.Queue(IDYES);
    f.Trash()->RestoreSelected();
    QCOMPARE(m_prompt.m_calls.size(), 1);
    QVERIFY(m_prompt.m_calls[0].message.contains(u"a1.txt"_s));
    QCOMPARE(tree.Read(u"shown/a.txt"_s), QByteArray("new"));
    QCOMPARE(tree.Read(u"shown/a1.txt"_s), QByteArray("old"));
    QVERIFY(f.TrashShows(1));

    list->setFocus();
    m_prompt.Queue({IDNO, IDYES});
    f.frame->RunCommand(ID_EMPTY_TRASH);
    QCOMPARE(m_trash->Contents(), (QStringList{u"b.txt"_s, u"b.txt.trashinfo"_s}));
    f.frame->RunCommand(ID_EMPTY_TRASH);
    QVERIFY(WaitForOp());
    QVERIFY(f.TrashShows(0));
    QCOMPARE(m_trash->Contents(), QStringList{});
    QCOMPARE(m_prompt.m_calls.size(), 3);
    QCOMPARE(m_prompt.m_calls[2].message, u"Delete all 1 item(s) in the trash for good?"_s);
}

// Picking a folder for the copy tool: OK while the Trash is shown hands nothing back.
void tst_FrameTrash::trashIsNoFolderToPick()
{
    Frame f(u"trash:///"_s, 2);
    QVERIFY(f.TrashShows(0));
    f.frame->RunCommand(ID_SELECT_AND_EXIT);
    QVERIFY(f.picked.isEmpty());
    QVERIFY(f.frame->isVisible());
}

REGISTER_TEST(tst_FrameTrash)
#include "tst_FrameTrash.moc"
