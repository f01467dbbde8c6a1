// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/Errors.h"
#include "common/platform/FileSystem.h"
#include "scanlet/fileops/SlDeleteQuestion.h"
#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/fileops/SlFileOpStrings.h"
#include "scanlet/fileops/SlTrash.h"
#include "scanlet/fileops/SlTrashFolder.h"
#include "tests/scanlet_fileops/FileOpRunner.h"
#include "tests/scanlet_fileops/PrivateTrash.h"
#include "tests/scanlet_list/TestMount.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QDir>
#include <memory>
#include <optional>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}
} // namespace

// Delete to the trash and Shift+Delete for good, the trash's listing and Restore, on real
// folders with a private trash.
class tst_SlTrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void deleteGoesToTheTrash_data();
    void deleteGoesToTheTrash();
    void questionFitsWhereTheItemsAre_data();
    void questionFitsWhereTheItemsAre();
    void trashLeavesAReplacedItem();
    void trashCountsWhatWent();
    void listAndRestore();
    void restoreNeverReplaces();
    void mountTrashIsListed();
    void deleteForGoodFromTheTrash();

private:
    QStringList TrashFiles() const { return m_trash->Contents(); }
    QString Trash(const QString &rel) const { return HomeTrashFolder() + u'/' + rel; }

    std::unique_ptr<PrivateTrash> m_trash;
    ScriptedPrompt m_prompt;
};

void tst_SlTrash::initTestCase()
{
    m_trash = std::make_unique<PrivateTrash>();
    QVERIFY2(m_trash->IsActive(), "GLib read its folders before this class: run it on its own");
}

void tst_SlTrash::cleanupTestCase()
{
    m_trash.reset();
}

void tst_SlTrash::init()
{
    m_prompt = ScriptedPrompt{};
    InstallPromptHandler(&m_prompt);
    m_trash->Empty();
}

void tst_SlTrash::cleanup()
{
    InstallPromptHandler(nullptr);
    QCOMPARE(m_prompt.Unused(), 0);
}

void tst_SlTrash::deleteGoesToTheTrash_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("item");
    QTest::newRow("file to the trash") << FO_TRASH << u"a file.txt"_s;
    QTest::newRow("folder to the trash") << FO_TRASH << u"folder"_s;
    QTest::newRow("file for good") << FO_DELETE << u"a file.txt"_s;
    QTest::newRow("folder for good") << FO_DELETE << u"folder"_s;
}

// Delete puts the item and its .trashinfo (original place, deletion date) into the trash;
// Shift+Delete leaves no trace there.
void tst_SlTrash::deleteGoesToTheTrash()
{
    QFETCH(int, operation);
    QFETCH(QString, item);
    TestTree tree(QStringList{u"a file.txt=text"_s, u"folder/inner.txt=inner"_s, u"folder/sub/"_s});
    const QString path = tree.Path(item);
    DoneRecorder owner;
    NewRequest(&owner, operation, {path}, {}).confirmedKinds.insert(
        path, Platform::GetFileAttributes(path) & FILE_ATTRIBUTE_DIRECTORY);
    QVERIFY(RunToEnd(owner));
    QCOMPARE(owner.anyDone, QList<bool>{true});
    QVERIFY(!tree.Exists(item));
    QVERIFY(m_prompt.m_calls.isEmpty());
    if (operation == FO_DELETE) {
        QCOMPARE(TrashFiles(), QStringList{});
        return;
    }
    QCOMPARE(TrashFiles(), (QStringList{item, item + u".trashinfo"_s}));
    if (item == u"folder"_s)
        QCOMPARE(ReadAll(Trash(u"files/folder/inner.txt"_s)), QByteArray("inner"));
    else
        QCOMPARE(ReadAll(Trash(u"files/"_s + item)), QByteArray("text"));
    const QByteArray info = ReadAll(Trash(u"info/"_s + item + u".trashinfo"_s));
    QVERIFY2(info.startsWith("[Trash Info]\n"), info.constData());
    QVERIFY2(info.contains("\nPath=" + QUrl::toPercentEncoding(path, "/") + '\n'), info.constData());
    QVERIFY2(info.contains("\nDeletionDate="), info.constData());
}

void tst_SlTrash::questionFitsWhereTheItemsAre_data()
{
    QTest::addColumn<bool>("forGood");
    QTest::addColumn<bool>("onTmpfs");    // a file system GIO keeps no trash on
    QTest::addColumn<QString>("folderName"); // the tree's question
    QTest::addColumn<int>("textId");
    QTest::newRow("Delete") << false << false << QString() << int(IDS_SL_TRASH_QUESTION);
    QTest::newRow("Delete in the tree") << false << false << u"x"_s << int(IDS_SL_TRASH_TREE_QUESTION);
    QTest::newRow("Shift+Delete") << true << false << QString() << int(IDS_SL_DELETE_QUESTION);
    QTest::newRow("Shift+Delete in the tree") << true << false << u"x"_s << int(IDS_SL_DELETE_TREE_QUESTION);
    QTest::newRow("Delete without a trash") << false << true << QString() << int(IDS_SL_NO_TRASH_QUESTION);
    QTest::newRow("Delete without a trash, tree") << false << true << u"x"_s << int(IDS_SL_NO_TRASH_TREE_QUESTION);
}

// Delete asks about the trash; Shift+Delete, and Delete where the file system has no trash,
// ask about deleting for good and then delete for good. No keeps everything.
void tst_SlTrash::questionFitsWhereTheItemsAre()
{
    QFETCH(bool, forGood);
    QFETCH(bool, onTmpfs);
    QFETCH(QString, folderName);
    QFETCH(int, textId);
    TestTree tree(QStringList{u"x/"_s});
    std::optional<TestMount> mount;
    if (onTmpfs) {
        mount.emplace(TestMount::Tmpfs(tree.Path(u"x"_s), u"1m"_s));
        if (!mount->Mounted())
            QSKIP("mounting is not allowed here (needs root)");
    }
    tree.Add(u"x/one=1"_s);
    const QStringList paths{tree.Path(u"x/one"_s), tree.Path(u"x"_s)};
    const int expected = textId == IDS_SL_TRASH_QUESTION || textId == IDS_SL_TRASH_TREE_QUESTION ? FO_TRASH : FO_DELETE;
    m_prompt.Queue({IDYES, IDNO});
    QCOMPARE(AskDeleteQuestion(paths, forGood, folderName), expected);
    QCOMPARE(AskDeleteQuestion(paths, forGood, folderName), 0);
    QCOMPARE(m_prompt.m_calls.size(), 2);
    const QString argument = folderName.isEmpty() ? u"2"_s : folderName;
    QCOMPARE(m_prompt.m_calls[0].message, LoadSlFileOpString(textId).replace(folderName.isEmpty() ? u"%d"_s : u"%s"_s, argument));
    QVERIFY(m_prompt.m_calls[0].okCancel); // a Yes / No question, No by default
    QVERIFY(tree.Exists(u"x/one"_s));
}

// A file confirmed for the trash and replaced by a folder before the worker gets to it, and a
// folder replaced by another folder: both stay where they are, and the user hears why.
void tst_SlTrash::trashLeavesAReplacedItem()
{
    TestTree tree(QStringList{u"file=plain"_s, u"dir/old.txt=old"_s});
    const QString file = tree.Path(u"file"_s);
    const QString dir = tree.Path(u"dir"_s);
    DoneRecorder owner;
    FileOpRequest &request = NewRequest(&owner, FO_TRASH, {file, dir}, {});
    request.confirmedKinds = {{file, 0}, {dir, FILE_ATTRIBUTE_DIRECTORY}};
    RecordConfirmedFolders(request);
    QVERIFY(QFile::remove(file));
    tree.Add(u"file/precious.txt=keep"_s);
    QVERIFY(QDir().rename(dir, tree.Path(u"aside"_s)));
    tree.Add(u"dir/new.txt=new"_s);
    QVERIFY(RunToEnd(owner));
    QCOMPARE(tree.Read(u"file/precious.txt"_s), QByteArray("keep"));
    QCOMPARE(tree.Read(u"dir/new.txt"_s), QByteArray("new"));
    QCOMPARE(tree.Read(u"aside/old.txt"_s), QByteArray("old"));
    QCOMPARE(TrashFiles(), QStringList{});
    QCOMPARE(m_prompt.m_calls.size(), 2);
    QVERIFY(m_prompt.m_calls[0].messageBox);
    QVERIFY(m_prompt.m_calls[0].message.contains(file));
    QVERIFY(m_prompt.m_calls[1].message.contains(dir));
}

// With folder sizes shown the operation reports what went, rounded to clusters, so the sizes
// drop as after a Delete.
void tst_SlTrash::trashCountsWhatWent()
{
    TestTree tree(QStringList{u"dir/a#5000"_s, u"dir/sub/b#100"_s, u"c#1"_s});
    DoneRecorder owner;
    NewRequest(&owner, FO_TRASH, {tree.Path(u"dir"_s), tree.Path(u"c"_s)}, {});
    QVERIFY(RunToEnd(owner, 4096));
    QCOMPARE(GetFileOpRequest().nBytesDone, quint64(5101));
    QCOMPARE(GetFileOpRequest().nAllocDone, quint64(8192 + 4096 + 4096));
    QCOMPARE(TrashFiles().size(), 4);
}

// The trash lists what went with its name, original place, deletion date and size; Restore
// brings it back with its content, into a folder made again where it had gone too.
void tst_SlTrash::listAndRestore()
{
    TestTree tree(QStringList{u"keep/doc.txt=document"_s, u"keep/dir/x#3000"_s, u"keep/dir/y#1"_s});
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    QVERIFY(MoveToTrash(tree.Path(u"keep/doc.txt"_s)));
    QVERIFY(MoveToTrash(tree.Path(u"keep/dir"_s)));
    QVERIFY(QDir(tree.Path(u"keep"_s)).removeRecursively());
    QList<TrashItem> items = ListTrash(TrashFolders());
    QCOMPARE(items.size(), 2);
    std::sort(items.begin(), items.end(), [](const TrashItem &a, const TrashItem &b) { return a.strName < b.strName; });
    QCOMPARE(items[0].strName, u"dir"_s);
    QVERIFY(items[0].bFolder);
    QCOMPARE(items[0].nSize, quint64(3001));
    QCOMPARE(items[0].strOriginalPath, tree.Path(u"keep/dir"_s));
    QCOMPARE(items[1].strName, u"doc.txt"_s);
    QCOMPARE(items[1].nSize, quint64(8));
    QVERIFY(items[1].deletionDate >= before && items[1].deletionDate <= QDateTime::currentDateTime());
    for (const TrashItem &item : items)
        QVERIFY(RestoreTrashItem(item));
    QCOMPARE(tree.Read(u"keep/doc.txt"_s), QByteArray("document"));
    QCOMPARE(tree.Read(u"keep/dir/y"_s), TestTree::Pattern(1));
    QCOMPARE(TrashFiles(), QStringList{});
}

// An item of the same name at the original place is never replaced: Restore fails with 183
// and the trash keeps the item; restored under a free name both are there.
void tst_SlTrash::restoreNeverReplaces()
{
    TestTree tree(QStringList{u"a.txt=old"_s});
    QVERIFY(MoveToTrash(tree.Path(u"a.txt"_s)));
    tree.Add(u"a.txt=new"_s);
    const QList<TrashItem> items = ListTrash({HomeTrashFolder()});
    QCOMPARE(items.size(), 1);
    QVERIFY(!RestoreTrashItem(items[0]));
    QCOMPARE(Platform::GetLastError(), ERROR_ALREADY_EXISTS);
    QCOMPARE(tree.Read(u"a.txt"_s), QByteArray("new"));
    QCOMPARE(TrashFiles().size(), 2);
    const QString other = FreeNameBeside(items[0].strOriginalPath);
    QCOMPARE(other, tree.Path(u"a1.txt"_s));
    QVERIFY(RestoreTrashItem(items[0], other));
    QCOMPARE(tree.Read(u"a1.txt"_s), QByteArray("old"));
    QCOMPARE(tree.Read(u"a.txt"_s), QByteArray("new"));
    QCOMPARE(TrashFiles(), QStringList{});
}

// A trash at the top of another mount holds paths relative to that mount.
void tst_SlTrash::mountTrashIsListed()
{
    TestTree tree(QStringList{u"m/"_s});
    const TestMount mount = TestMount::Tmpfs(tree.Path(u"m"_s), u"1m"_s);
    if (!mount.Mounted())
        QSKIP("mounting is not allowed here (needs root)");
    const QString trash = u".Trash-"_s + QString::number(::getuid());
    tree.Add(u"m/"_s + trash + u"/files/n.txt=n"_s);
    tree.Add(u"m/"_s + trash + u"/info/n.txt.trashinfo=[Trash Info]\nPath=sub/n%20.txt\nDeletionDate=2026-01-02T03:04:05\n"_s);
    QVERIFY(TrashFolders().contains(tree.Path(u"m/"_s + trash)));
    const QList<TrashItem> items = ListTrash({tree.Path(u"m/"_s + trash)});
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0].strOriginalPath, tree.Path(u"m/sub/n .txt"_s));
    QCOMPARE(items[0].deletionDate, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    QVERIFY(RestoreTrashItem(items[0]));
    QCOMPARE(tree.Read(u"m/sub/n .txt"_s), QByteArray("n"));
}

// Delete for good in the trash runs the usual Delete on the items there, then their
// descriptions go; nothing is left.
void tst_SlTrash::deleteForGoodFromTheTrash()
{
    TestTree tree(QStringList{u"f=1"_s, u"d/g=2"_s});
    QVERIFY(MoveToTrash(tree.Path(u"f"_s)));
    QVERIFY(MoveToTrash(tree.Path(u"d"_s)));
    const QList<TrashItem> items = ListTrash({HomeTrashFolder()});
    QStringList paths;
    for (const TrashItem &item : items)
        paths.append(item.strTrashPath);
    DoneRecorder owner;
    NewRequest(&owner, FO_DELETE, paths, {});
    QVERIFY(RunToEnd(owner));
    RemoveOrphanDescriptions(items);
    QCOMPARE(TrashFiles(), QStringList{});
}

REGISTER_TEST(tst_SlTrash)
#include "tst_SlTrash.moc"
