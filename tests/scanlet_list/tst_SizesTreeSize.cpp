// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PromptHandler.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlListTreeSize.h"
#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/sizes/TreeSize.h"
#include "scanlet/sizes/TreeSizeCalc.h"
#include "tests/scanlet_fileops/PrivateTrash.h"
#include "tests/scanlet_list/ListFixture.h"
#include "tests/scanlet_list/TestMount.h"
#include "tests/scanlet_list/WorkerThreads.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QHeaderView>
#include <QTableView>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

quint64 Allocated(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_blocks) * 512 : 0;
}

quint64 LinkSize(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_size) : 0;
}

// Runs a calculation to its end; the node, or none.
std::shared_ptr<CTreeNode> Compute(const QString &root, int threads)
{
    CTreeSizeCalc calc;
    QSignalSpy done(&calc, &CTreeSizeCalc::Finished);
    calc.Start(root, threads);
    if (!done.wait(20000))
        return nullptr;
    return done.first().first().value<std::shared_ptr<CTreeNode>>();
}

// A tree with a link to a folder outside it (never followed), a hard-linked file (counted once)
// and files at several depths.
struct LinkedTree {
    TestTree outside{{u"big#200000"_s}};
    TestTree tree;
    LinkedTree()
        : tree({u"top#1000"_s, u"a/f1#3000"_s, u"a/b/f2#5000"_s, u"a/b/c/f3#1"_s, u"empty/"_s, u"d/h1#7000"_s})
    {
        tree.MakeLink(u"a/out"_s, outside.Root());
        tree.MakeLink(u"d/file-link"_s, u"h1"_s);
        // A second name of d/h1 in another folder, and a third in the same folder.
        ::link(QFile::encodeName(tree.Path(u"d/h1"_s)).constData(), QFile::encodeName(tree.Path(u"a/b/h2"_s)).constData());
        ::link(QFile::encodeName(tree.Path(u"d/h1"_s)).constData(), QFile::encodeName(tree.Path(u"d/h3"_s)).constData());
    }
};

} // namespace

Q_DECLARE_METATYPE(std::shared_ptr<CTreeNode>)

class tst_SizesTreeSize : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void findNodeByPath_data();
    void findNodeByPath();
    void subtractReachesEveryAncestor();
    void sumsNeverFollowLinksAndCountHardLinksOnce_data();
    void sumsNeverFollowLinksAndCountHardLinksOnce();
    void unreadableFolderCountsEmpty();
    void stopIsPrompt();
    void viewShowsSizesAndUse();
    void sortByUse();
    void sizeOrderIsMadeOffTheUiThread();
    void folderKilobytesLeaveTheEntryAlone_data();
    void folderKilobytesLeaveTheEntryAlone();
    void deleteLowersSizes_data();
    void deleteLowersSizes();
    void folderMadeLaterListsWithoutSizes();
    void bindMountOfSameFileSystemCountsOnce();
    void hugeSparseFilesSaturate();
    void calculationGoesWithItsView();

private:
    std::unique_ptr<PrivateTrash> m_trash;
};

void tst_SizesTreeSize::initTestCase()
{
    m_trash = std::make_unique<PrivateTrash>();
    qRegisterMetaType<std::shared_ptr<CTreeNode>>();
}

namespace {

// /mnt/d with x/y/z, x/Y and a second drive /mnt/d/e that is mounted inside it.
CTreeSize MakeTree()
{
    CTreeSize top;
    CTreeNode drive;
    drive.strName = u"/mnt/d"_s;
    drive.pChildren = std::make_unique<CTreeSize>();
    CTreeNode x;
    x.strName = u"x"_s;
    x.pChildren = std::make_unique<CTreeSize>();
    CTreeNode y;
    y.strName = u"y"_s;
    y.pChildren = std::make_unique<CTreeSize>();
    CTreeNode z;
    z.strName = u"z"_s;
    y.pChildren->m_aNodes.push_back(std::move(z));
    CTreeNode upperY;
    upperY.strName = u"Y"_s;
    x.pChildren->m_aNodes.push_back(std::move(y));
    x.pChildren->m_aNodes.push_back(std::move(upperY));
    x.pChildren->SortByName();
    drive.pChildren->m_aNodes.push_back(std::move(x));
    top.m_aNodes.push_back(std::move(drive));
    CTreeNode inner;
    inner.strName = u"/mnt/d/e"_s;
    top.m_aNodes.push_back(std::move(inner));
    return top;
}

} // namespace

void tst_SizesTreeSize::findNodeByPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("found"); // the node's name, empty for none
    QTest::newRow("drive") << u"/mnt/d"_s << u"/mnt/d"_s;
    QTest::newRow("drive with slash") << u"/mnt/d/"_s << u"/mnt/d"_s;
    QTest::newRow("deep") << u"/mnt/d/x/y/z"_s << u"z"_s;
    QTest::newRow("case matters") << u"/mnt/d/x/Y"_s << u"Y"_s;
    QTest::newRow("no such child") << u"/mnt/d/x/q"_s << QString();
    QTest::newRow("below a leaf") << u"/mnt/d/x/y/z/w"_s << QString();
    QTest::newRow("longest mount wins") << u"/mnt/d/e"_s << u"/mnt/d/e"_s;
    QTest::newRow("name sharing a prefix") << u"/mnt/dd/x"_s << QString();
    QTest::newRow("other drive") << u"/home"_s << QString();
}

void tst_SizesTreeSize::findNodeByPath()
{
    QFETCH(QString, path);
    QFETCH(QString, found);
    const CTreeSize top = MakeTree();
    const CTreeNode *node = top.FindNode(path);
    QCOMPARE(node ? node->strName : QString(), found);
}

void tst_SizesTreeSize::subtractReachesEveryAncestor()
{
    CTreeSize top = MakeTree();
    for (const char16_t *path : {u"/mnt/d", u"/mnt/d/x", u"/mnt/d/x/y", u"/mnt/d/x/y/z", u"/mnt/d/x/Y"}) {
        CTreeNode *node = top.FindNode(QString::fromUtf16(path));
        node->nData = 10000;
        node->nAllocated = 12288;
    }
    top.m_aNodes[1].nData = 500; // the drive mounted inside is another drive
    top.SubtractDeleted(u"/mnt/d/x/y/z"_s, 8192, 6000);
    for (const char16_t *path : {u"/mnt/d", u"/mnt/d/x", u"/mnt/d/x/y", u"/mnt/d/x/y/z"}) {
        QCOMPARE(top.FindNode(QString::fromUtf16(path))->nData, 4000u);
        QCOMPARE(top.FindNode(QString::fromUtf16(path))->nAllocated, 4096u);
    }
    QCOMPARE(top.FindNode(u"/mnt/d/x/Y"_s)->nData, 10000u);
    QCOMPARE(top.m_aNodes[1].nData, 500u);
    // More than a node holds leaves it at zero instead of wrapping round.
    top.SubtractDeleted(u"/mnt/d/x"_s, 1u << 30, 1u << 30);
    QCOMPARE(top.FindNode(u"/mnt/d"_s)->nData, 0u);
    QCOMPARE(top.FindNode(u"/mnt/d/x/y"_s)->nData, 4000u);
}

void tst_SizesTreeSize::sumsNeverFollowLinksAndCountHardLinksOnce_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("one worker") << 1;
    QTest::newRow("two workers") << 2;
    QTest::newRow("four workers") << 4;
}

void tst_SizesTreeSize::sumsNeverFollowLinksAndCountHardLinksOnce()
{
    QFETCH(int, threads);
    LinkedTree fixture;
    const TestTree &tree = fixture.tree;
    QVERIFY(tree.IsValid());
    const std::shared_ptr<CTreeNode> root = Compute(tree.Root(), threads);
    QVERIFY(root);
    CTreeSize top;
    top.ReplaceDrive(std::move(*root));

    const quint64 outLink = LinkSize(tree.Path(u"a/out"_s));
    const quint64 fileLink = LinkSize(tree.Path(u"d/file-link"_s));
    // The hard-linked file counts in exactly one of a/b and d, whichever was read first.
    const CTreeNode *b = top.FindNode(tree.Path(u"a/b"_s));
    const CTreeNode *d = top.FindNode(tree.Path(u"d"_s));
    QVERIFY(b && d);
    const bool inB = b->nData == 5000 + 1 + 7000;
    QCOMPARE(b->nData, inB ? 5000u + 1 + 7000 : 5000u + 1);
    QCOMPARE(d->nData, (inB ? 0u : 7000u) + fileLink);
    QCOMPARE(top.FindNode(tree.Path(u"a/b/c"_s))->nData, 1u);
    QCOMPARE(top.FindNode(tree.Path(u"a"_s))->nData, 3000 + outLink + b->nData);
    QCOMPARE(top.FindNode(tree.Path(u"empty"_s))->nData, 0u);
    QCOMPARE(top.FindNode(tree.Path())->nData, 1000u + 3000 + outLink + 5000 + 1 + 7000 + fileLink);
    QVERIFY(!top.FindNode(tree.Path(u"a/out"_s))); // the link is no folder of the tree

    const quint64 hardAlloc = Allocated(tree.Path(u"d/h1"_s));
    const quint64 expectedAlloc = Allocated(tree.Path(u"top"_s)) + Allocated(tree.Path(u"a/f1"_s))
        + Allocated(tree.Path(u"a/out"_s)) + Allocated(tree.Path(u"a/b/f2"_s)) + Allocated(tree.Path(u"a/b/c/f3"_s))
        + hardAlloc + Allocated(tree.Path(u"d/file-link"_s));
    QCOMPARE(top.FindNode(tree.Path())->nAllocated, expectedAlloc);
    QCOMPARE(top.FindNode(tree.Path(u"a/b/c"_s))->nAllocated, Allocated(tree.Path(u"a/b/c/f3"_s)));
}

void tst_SizesTreeSize::unreadableFolderCountsEmpty()
{
    if (::geteuid() == 0)
        QSKIP("root reads every folder");
    TestTree tree({u"ok#100"_s, u"closed/inner#5000"_s});
    tree.SetMode(u"closed"_s, 0);
    const std::shared_ptr<CTreeNode> root = Compute(tree.Root(), 2);
    tree.SetMode(u"closed"_s, 0755);
    QVERIFY(root);
    QCOMPARE(root->nData, 100u);
}

void tst_SizesTreeSize::stopIsPrompt()
{
    // The root file system is large enough that the calculation is still reading when stopped.
    CTreeSizeCalc calc;
    QSignalSpy done(&calc, &CTreeSizeCalc::Finished);
    calc.Start(u"/"_s, 2);
    QVERIFY(QTest::qWaitFor([&] { return !calc.CurrentFolder().isEmpty() || !done.isEmpty(); }, 10000));
    if (!done.isEmpty())
        QSKIP("the root file system was read before its first folder was reported");
    calc.Stop();
    QVERIFY(done.wait(10000));
    // A stopped calculation hands in no tree; one that had ended by itself would.
    QVERIFY(!done.first().first().value<std::shared_ptr<CTreeNode>>());
    QVERIFY(!calc.IsRunning());
}

namespace {

// A list window whose Tree Size computes the test's folder as a drive of its own.
void TreatAsDrive(ListWindow &window, const QString &root)
{
    CSlListView::Hooks hooks = window.view->CurrentHooks();
    hooks.mountPointOf = [root](const QString &) { return root; };
    window.view->SetHooks(hooks);
}

bool RunTreeSize(ListWindow &window)
{
    QSignalSpy listed(window.view.get(), &CSlListView::ListingDone);
    window.view->TreeSize();
    if (!window.view->IsStoppable())
        return false;
    return listed.wait(20000) && window.Settle();
}

} // namespace

void tst_SizesTreeSize::viewShowsSizesAndUse()
{
    TestTree tree({u"one/byte#1"_s, u"big/f#10000"_s, u"big/sub/g#3000"_s, u"file#2000"_s});
    tree.MakeLink(u"big/loop"_s, tree.Root()); // a link back up is never followed
    tree.MakeLink(u"to-big"_s, tree.Path(u"big"_s));
    ListWindow window;
    TreatAsDrive(window, tree.Root());
    QVERIFY(window.Show(tree.Root()));
    QCOMPARE(window.view->Kind(), int(LK_FILES));
    QVERIFY(RunTreeSize(window));
    QCOMPARE(window.view->Kind(), int(LK_FILES_WITH_USE));
    QVERIFY(window.view->IsSizesKnown());
    QVERIFY(!window.view->IsStoppable());

    const int sizeColumn = ColumnPosition(LK_FILES_WITH_USE, CK_SIZE);
    const int useColumn = ColumnPosition(LK_FILES_WITH_USE, CK_USE);
    const auto text = [&](const QString &name, int column) {
        return window.Model().index(window.RowOf(name), column).data().toString();
    };
    const quint64 bigData = 10000 + 3000 + LinkSize(tree.Path(u"big/loop"_s));
    const quint64 bigAlloc = Allocated(tree.Path(u"big/f"_s)) + Allocated(tree.Path(u"big/sub/g"_s))
        + Allocated(tree.Path(u"big/loop"_s));
    QCOMPARE(text(u"big"_s, sizeColumn), u"%1KB"_s.arg((bigData + 1023) / 1024));
    QCOMPARE(text(u"big"_s, useColumn), u"%1%"_s.arg(bigData * 100 / bigAlloc));
    // One byte in a whole allocation unit: Use 0%.
    QVERIFY(Allocated(tree.Path(u"one/byte"_s)) >= 512);
    QCOMPARE(text(u"one"_s, sizeColumn), u"1KB"_s);
    QCOMPARE(text(u"one"_s, useColumn), u"0%"_s);
    QCOMPARE(text(u"file"_s, sizeColumn), u"2,000"_s);
    QCOMPARE(text(u"file"_s, useColumn), QString());
    // A link to a folder is listed among the folders but has no size of its own.
    QCOMPARE(text(u"to-big"_s, sizeColumn), u"0KB"_s);
    QCOMPARE(text(u"to-big"_s, useColumn), QString());
    // The status total adds the folders' kilobytes to the files'.
    window.view->UpdateStatus();
    QCOMPARE(window.host.status, u"4 object(s), %1KB total"_s.arg(2 + (bigData + 1023) / 1024 + 1));

    // A subfolder is found in the tree as well.
    QVERIFY(window.Show(tree.Path(u"big"_s)));
    QCOMPARE(window.view->Kind(), int(LK_FILES_WITH_USE));
    QCOMPARE(text(u"sub"_s, sizeColumn), u"3KB"_s);
}

// Use sorts the folders by their percentage, highest first, then lowest first; files stay after
// the folders.
void tst_SizesTreeSize::sortByUse()
{
    TestTree tree({u"a1/byte#1"_s, u"a2/full#4096"_s, u"a10/part#6000"_s, u"file#10"_s, u"z/"_s});
    ListWindow window;
    TreatAsDrive(window, tree.Root());
    QVERIFY(window.Show(tree.Root()));
    QVERIFY(RunTreeSize(window));
    const int useColumn = ColumnPosition(LK_FILES_WITH_USE, CK_USE);
    auto *details = qobject_cast<QTableView *>(window.view->ItemView());
    QVERIFY(details);
    QHeaderView *header = details->horizontalHeader();
    const auto clickUse = [&] {
        const int x = header->sectionViewportPosition(useColumn) + header->sectionSize(useColumn) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    // The folders' percentages as shown, row by row (none: -1).
    const auto uses = [&] {
        QList<int> values;
        for (const QString &text : window.Column(useColumn).mid(0, 4))
            values.append(text.isEmpty() ? -1 : text.chopped(1).toInt());
        return values;
    };
    clickUse();
    QCOMPARE(window.Names().last(), u"file"_s);
    QList<int> shown = uses();
    QList<int> sorted = shown;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    QCOMPARE(shown, sorted);
    QVERIFY2(sorted.first() > sorted.at(2), "the fixture needs different percentages");
    clickUse();
    QCOMPARE(window.Names().last(), u"file"_s);
    std::reverse(sorted.begin(), sorted.end());
    QCOMPARE(uses(), sorted);
}

void tst_SizesTreeSize::sizeOrderIsMadeOffTheUiThread()
{
    // Sizes that run against the names, so neither Size order is the name order.
    TestTree tree({u"a/f#5000"_s, u"b/f#9000"_s, u"c/f#1000"_s, u"file#3000"_s});
    ListWindow window;
    TreatAsDrive(window, tree.Root());
    QVERIFY(window.Show(tree.Root()));
    QVERIFY(RunTreeSize(window));
    QHeaderView *header = window.view->findChild<QTableView *>(u"listDetails"_s)->horizontalHeader();
    Q_EMIT header->sectionClicked(ColumnPosition(LK_FILES_WITH_USE, CK_SIZE));
    QTRY_VERIFY(window.Names() == QStringList({u"c"_s, u"a"_s, u"b"_s, u"file"_s})
                || window.Names() == QStringList({u"b"_s, u"a"_s, u"c"_s, u"file"_s}));
    const QStringList bySize = window.Names();
    // The listing of a folder with sizes comes sorted by them from the worker: the UI thread's
    // sort record (set by every sort run on a thread) stays as it was.
    const int untouched = -7;
    g_nSortKey = untouched;
    QVERIFY(window.Show(tree.Root()));
    QCOMPARE(window.view->Kind(), int(LK_FILES_WITH_USE));
    QCOMPARE(window.Names(), bySize);
    QCOMPARE(g_nSortKey, untouched);
}

// A folder's kilobytes are kept beside the listing: its entry keeps the size the listing read
// (0 for a folder), while the Size column, the Size order, the selection total and Copy Title
// show the kilobytes.
void tst_SizesTreeSize::folderKilobytesLeaveTheEntryAlone_data()
{
    QTest::addColumn<int>("emptyFiles");
    QTest::newRow("sorted on the UI thread") << 0;
    QTest::newRow("sorted on a worker") << 20000; // above the inline sort's limit
}

void tst_SizesTreeSize::folderKilobytesLeaveTheEntryAlone()
{
    QFETCH(int, emptyFiles);
    TestTree tree({u"a/f#5000"_s, u"b/f#9000"_s, u"c/f#1000"_s, u"file#3000"_s});
    for (int i = 0; i < emptyFiles; ++i)
        tree.MakeFile(u"z"_s + QString::number(i), {});
    ListWindow window;
    TreatAsDrive(window, tree.Root());
    QVERIFY(window.Show(tree.Root()));
    QVERIFY(RunTreeSize(window));
    QCOMPARE(window.view->Kind(), int(LK_FILES_WITH_USE));
    const int sizeColumn = ColumnPosition(LK_FILES_WITH_USE, CK_SIZE);
    for (const QString &name : {u"a"_s, u"b"_s, u"c"_s}) {
        const int row = window.RowOf(name);
        QVERIFY(row >= 0);
        QCOMPARE(window.Model().EntryAt(row)->m_nFileSize, 0u);
    }
    QCOMPARE(window.Model().index(window.RowOf(u"b"_s), sizeColumn).data().toString(), u"9KB"_s);

    QHeaderView *header = window.view->findChild<QTableView *>(u"listDetails"_s)->horizontalHeader();
    // The folders first, by their kilobytes, then the biggest file (or the smallest one).
    Q_EMIT header->sectionClicked(sizeColumn);
    QTRY_COMPARE(window.Names().mid(0, 4), QStringList({u"b"_s, u"a"_s, u"c"_s, u"file"_s}));
    Q_EMIT header->sectionClicked(sizeColumn);
    QTRY_COMPARE(window.Names().mid(0, 3), QStringList({u"c"_s, u"a"_s, u"b"_s}));
    QCOMPARE(window.Names().last(), u"file"_s);

    window.Select({u"b"_s});
    window.view->UpdateStatus();
    QCOMPARE(window.host.status, u"1 object(s), 9KB selected"_s);
    QCOMPARE(window.view->GetCopyTitle(), u"9 b"_s);
    window.Select({u"a"_s, u"file"_s});
    window.view->UpdateStatus();
    QCOMPARE(window.host.status, u"2 object(s), 8KB selected"_s);
}

void tst_SizesTreeSize::deleteLowersSizes_data()
{
    QTest::addColumn<bool>("forGood");
    QTest::newRow("to the trash") << false;
    QTest::newRow("for good") << true;
}

void tst_SizesTreeSize::deleteLowersSizes()
{
    QFETCH(bool, forGood);
    if (!m_trash->IsActive())
        QSKIP("GLib read its folders before this class: run it on its own");
    m_trash->Empty();
    TestTree tree({u"keep/a#4000"_s, u"keep/sub/b#9000"_s, u"keep/sub/c#20000"_s});
    ListWindow window;
    TreatAsDrive(window, tree.Root());
    QVERIFY(window.Show(tree.Path(u"keep/sub"_s)));
    QVERIFY(RunTreeSize(window));
    const CTreeSize *sizes = window.view->FolderSizes();
    QVERIFY(sizes);
    const quint64 rootAlloc = sizes->FindNode(tree.Root())->nAllocated;
    ScriptedPrompt prompt;
    InstallPromptHandler(&prompt);
    prompt.Queue(IDYES);
    window.Select({u"c"_s});
    QSignalSpy listed(window.view.get(), &CSlListView::ListingDone);
    window.view->DeleteSelected(forGood);
    QVERIFY(QTest::qWaitFor([&] { return !window.view->IsFileOpBusy() && !IsFileOpRunning(); }, 20000));
    InstallPromptHandler(nullptr);
    QVERIFY(!tree.Exists(u"keep/sub/c"_s));
    QCOMPARE(QFile::exists(m_trash->Folder() + u"/files/c"_s), !forGood);
    // The folder and each folder above it, without a new Tree Size.
    QCOMPARE(sizes->FindNode(tree.Path(u"keep/sub"_s))->nData, 9000u);
    QCOMPARE(sizes->FindNode(tree.Path(u"keep"_s))->nData, 13000u);
    QCOMPARE(sizes->FindNode(tree.Root())->nData, 13000u);
    QVERIFY(sizes->FindNode(tree.Root())->nAllocated < rootAlloc);
    QVERIFY(sizes->FindNode(tree.Root())->nAllocated >= 13000);
}

void tst_SizesTreeSize::folderMadeLaterListsWithoutSizes()
{
    TestTree tree({u"old/f#100"_s});
    ListWindow window;
    TreatAsDrive(window, tree.Root());
    QVERIFY(window.Show(tree.Root()));
    QVERIFY(RunTreeSize(window));
    tree.MakeDir(u"new"_s);
    QVERIFY(window.Show(tree.Path(u"new"_s)));
    QCOMPARE(window.view->Kind(), int(LK_FILES));
    QVERIFY(window.Show(tree.Path(u"old"_s)));
    QCOMPARE(window.view->Kind(), int(LK_FILES_WITH_USE));
}

// A folder of the walked file system shown a second time through a bind mount counts once,
// as du -x counts it.
void tst_SizesTreeSize::bindMountOfSameFileSystemCountsOnce()
{
    TestTree tree({u"data/x#1048576"_s, u"mnt/"_s});
    const TestMount bind = TestMount::Bind(tree.Path(u"data"_s), tree.Path(u"mnt"_s));
    if (!bind.Mounted())
        QSKIP("mounting is not allowed here (needs root)");
    for (int threads : {1, 2}) {
        const std::shared_ptr<CTreeNode> node = Compute(tree.Root(), threads);
        QVERIFY(node);
        QCOMPARE(node->nData, quint64(1048576));
    }
}

// Sparse files that each declare nearly 2^63 bytes: the total stops at the largest number
// instead of wrapping round to a small one.
void tst_SizesTreeSize::hugeSparseFilesSaturate()
{
    TestTree tree({u"fs/"_s});
    const TestMount fs = TestMount::Tmpfs(tree.Path(u"fs"_s), u"1m"_s);
    if (!fs.Mounted())
        QSKIP("mounting is not allowed here (needs root)");
    for (const char *name : {"/a/s1", "/a/s2", "/b/s3"}) {
        tree.Add(u"fs"_s + QString::fromLatin1(name) + u'=');
        QCOMPARE(::truncate(QFile::encodeName(tree.Path(u"fs"_s) + QString::fromLatin1(name)).constData(),
                            std::numeric_limits<off_t>::max()), 0);
    }
    const std::shared_ptr<CTreeNode> node = Compute(tree.Path(u"fs"_s), 2);
    QVERIFY(node);
    QCOMPARE(node->nData, ~quint64(0));
}

// A Tree Size that hangs in a share that stops answering goes with its view: the view goes
// without waiting for it, and the result its workers post once the share fails reaches nothing.
void tst_SizesTreeSize::calculationGoesWithItsView()
{
    TestTree tree({u"share/"_s});
    StallMount share(tree.Path(u"share"_s));
    if (!share.Mounted())
        QSKIP("no FUSE here (needs /dev/fuse, fuse3 and root)");
    const auto calculationsEnded = [] {
        return QTest::qWaitFor([] { return ThreadsNamed("sl-tree-size") == 0; }, 20000);
    };
    QVERIFY(calculationsEnded()); // an earlier test's stopped ones included
    auto window = std::make_unique<ListWindow>();
    TreatAsDrive(*window, tree.Path(u"share"_s));
    QVERIFY(window->Show(tree.Path(u"share"_s)));
    window->view->TreeSize();
    QVERIFY(window->view->IsStoppable());
    // A worker reads "hang", which never answers: the calculation cannot end.
    QVERIFY(QTest::qWaitFor([&] { return window->view->TreeSizes()->StatusText().endsWith(u"/hang"_s); }, 10000));
    QVERIFY(QTest::qWaitFor([] { return ThreadsListing("sl-tree-size") > 0; }, 10000));
    window.reset();
    QVERIFY(ThreadsNamed("sl-tree-size") > 0);
    share.Unstall();
    QVERIFY(calculationsEnded());
    QCoreApplication::processEvents();
    // The application goes on: another view computes as before.
    ListWindow next;
    TreatAsDrive(next, tree.Root());
    QVERIFY(next.Show(tree.Root()));
    QVERIFY(RunTreeSize(next));
    QCOMPARE(next.view->Kind(), int(LK_FILES_WITH_USE));
}

REGISTER_TEST(tst_SizesTreeSize)
#include "tst_SizesTreeSize.moc"
