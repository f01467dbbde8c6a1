// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FindData.h"
#include "common/PromptHandler.h"
#include "common/platform/Errors.h"
#include "common/platform/FileSystem.h"
#include "scanlet/fileops/FileOpDlg.h"
#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/fileops/SlFileOpCount.h"
#include "scanlet/fileops/SlFileOpProgress.h"
#include "tests/scanlet_fileops/FileOpRunner.h"
#include "tests/scanlet_list/TestMount.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <functional>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

ino_t InodeOf(const QString &path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}

dev_t DeviceOf(const QString &path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_dev;
}

// Cancels through the progress record at a chosen point, as the dialog's Cancel does.
class CancellingOp : public CSlFileOp
{
public:
    using CSlFileOp::CSlFileOp;
    bool IsCanceled() override
    {
        if (m_bCancelInCounting && m_pProgress->bCounting.load())
            m_pProgress->nCancel.store(1);
        return CSlFileOp::IsCanceled();
    }
    void Progress(quint64 bytes) override
    {
        CSlFileOp::Progress(bytes);
        if (m_nCancelAtBytes && bytes >= m_nCancelAtBytes)
            Cancel();
    }
    bool m_bCancelInCounting = false;
    quint64 m_nCancelAtBytes = 0;
};

// Runs action once, when the real pass reaches its second file.
class InterferingOp : public CSlFileOp
{
public:
    using CSlFileOp::CSlFileOp;
    void Progress(quint64 bytes) override
    {
        CSlFileOp::Progress(bytes);
        if (m_nOperation != 0 && m_nFilesDone == 1 && m_action)
            std::exchange(m_action, {})();
    }
    std::function<void()> m_action;
};

// Every rename fails as between two bind mounts of one file system (EXDEV).
class CrossDeviceOp : public CSlFileOp
{
public:
    using CSlFileOp::CSlFileOp;
    bool MoveFileDirect(const QString &, const QString &) override
    {
        ++m_nRenames;
        Platform::SetLastError(ERROR_NOT_SAME_DEVICE);
        return false;
    }
    int m_nRenames = 0;
};

} // namespace

class tst_SlFileOp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void copyAndMove_data();
    void copyAndMove();
    void moveOnSameFileSystemRenames();
    void copyOntoOwnFolderNumbers_data();
    void copyOntoOwnFolderNumbers();
    void moveOntoExistingFolderMerges();
    void deleteRemovesLinksNotTheirTargets();
    void existingTargetAsksFirst_data();
    void existingTargetAsksFirst();
    void vanishedItemIsSkipped();
    void copyBesideItselfReadsAsCopy_data();
    void copyBesideItselfReadsAsCopy();
    void folderIntoItselfRefused_data();
    void folderIntoItselfRefused();
    void comparePairsMarksCandidates();
    void countBesideTheOperation_data();
    void countBesideTheOperation();
    void cancelInCountingTouchesNothing_data();
    void cancelInCountingTouchesNothing();
    void cancelMidFileKeepsTarget_data();
    void cancelMidFileKeepsTarget();
    void secondStartRefusedWhileRunning();
    void sourceRemovedMidwayEndsWithError();
    void intoItselfThroughLink();
    void intoItselfThroughBindMountEnds();
    void deleteKeepsTheConfirmedKind_data();
    void deleteKeepsTheConfirmedKind();
    void deleteStopsAtMountPoints();
    void moveBetweenBindMountsCopies();
    void copyRemovesDeadWritersTemporaries();
    void renameRefusedAcrossDevicesCopies_data();
    void renameRefusedAcrossDevicesCopies();
    void moveOutOfOverlayLowerFolder();
    void deleteLeavesAReplacedFolder_data();
    void deleteLeavesAReplacedFolder();

private:
    ScriptedPrompt m_prompt;
};

void tst_SlFileOp::init()
{
    m_prompt = ScriptedPrompt{};
    InstallPromptHandler(&m_prompt);
}

void tst_SlFileOp::cleanup()
{
    InstallPromptHandler(nullptr);
    QCOMPARE(m_prompt.Unused(), 0);
}

void tst_SlFileOp::copyAndMove_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("otherFileSystem");
    QTest::newRow("copy") << FO_COPY << false;
    QTest::newRow("copy to tmpfs") << FO_COPY << true;
    QTest::newRow("move to tmpfs") << FO_MOVE << true;
}

// A folder with files, a nested folder, an empty file and a link to a folder outside, and a
// loose file beside it: everything arrives, the link as a link.
void tst_SlFileOp::copyAndMove()
{
    QFETCH(int, operation);
    QFETCH(bool, otherFileSystem);
    TestTree src({u"outside/keep.txt=keep"_s, u"tree/a.txt=alpha"_s, u"tree/sub/b.bin#70000"_s,
                  u"tree/empty="_s, u"tree/link->../outside"_s, u"loose.txt=loose"_s, u"dst/"_s});
    QVERIFY(src.IsValid());
    std::unique_ptr<QTemporaryDir> shm;
    QString target = src.Path(u"dst"_s);
    if (otherFileSystem) {
        shm = std::make_unique<QTemporaryDir>(u"/dev/shm/sltest-XXXXXX"_s);
        if (!shm->isValid() || DeviceOf(shm->path()) == DeviceOf(src.Root()))
            QSKIP("no second file system at /dev/shm");
        target = shm->path();
    }
    DoneRecorder owner;
    NewRequest(&owner, operation, {src.Path(u"tree"_s), src.Path(u"loose.txt"_s)}, target);
    QVERIFY(RunToEnd(owner));
    QCOMPARE(owner.anyDone, QList<bool>{true});
    auto read = [&](const QString &rel) {
        QFile file(target + u'/' + rel);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    };
    QCOMPARE(read(u"tree/a.txt"_s), QByteArray("alpha"));
    QCOMPARE(read(u"tree/sub/b.bin"_s), TestTree::Pattern(70000));
    QCOMPARE(read(u"tree/empty"_s), QByteArray());
    QCOMPARE(read(u"loose.txt"_s), QByteArray("loose"));
    QVERIFY(QFileInfo(target + u"/tree/link"_s).isSymLink());
    char text[256] = {};
    QCOMPARE(::readlink(QFile::encodeName(target + u"/tree/link"_s).constData(), text, sizeof text - 1), 10);
    QCOMPARE(QByteArray(text), QByteArray("../outside"));
    const bool moved = operation == FO_MOVE;
    QCOMPARE(src.Exists(u"tree"_s), !moved);
    QCOMPARE(src.Exists(u"loose.txt"_s), !moved);
    QVERIFY(src.Exists(u"outside/keep.txt"_s));
}

void tst_SlFileOp::moveOnSameFileSystemRenames()
{
    TestTree tree({u"tree/a.txt=alpha"_s, u"tree/sub/b.txt=beta"_s, u"dst/"_s});
    const ino_t folderInode = InodeOf(tree.Path(u"tree"_s));
    DoneRecorder owner;
    NewRequest(&owner, FO_MOVE, {tree.Path(u"tree"_s)}, tree.Path(u"dst"_s));
    QVERIFY(RunToEnd(owner));
    QCOMPARE(owner.anyDone, QList<bool>{true});
    // One rename of the whole folder: the same inode under the new name.
    QCOMPARE(InodeOf(tree.Path(u"dst/tree"_s)), folderInode);
    QCOMPARE(tree.Read(u"dst/tree/sub/b.txt"_s), QByteArray("beta"));
    QVERIFY(!tree.Exists(u"tree"_s));
}

void tst_SlFileOp::copyOntoOwnFolderNumbers_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("file") << u"report.txt"_s
                          << QStringList{u"report (copy).txt"_s, u"report.txt"_s, u"report1.txt"_s, u"sub"_s};
    QTest::newRow("folder") << u"sub"_s << QStringList{u"report.txt"_s, u"report1.txt"_s, u"sub"_s, u"sub (copy)"_s};
}

void tst_SlFileOp::copyOntoOwnFolderNumbers()
{
    QFETCH(QString, item);
    QFETCH(QStringList, expected);
    TestTree tree({u"report.txt=r"_s, u"report1.txt=r1"_s, u"sub/inner.txt=i"_s});
    DoneRecorder owner;
    NewRequest(&owner, FO_COPY, {tree.Path(item)}, tree.Root());
    QVERIFY(RunToEnd(owner));
    QCOMPARE(tree.List(), expected);
    if (item == u"sub"_s) {
        QCOMPARE(tree.List(u"sub"_s), QStringList{u"inner.txt"_s});
        QCOMPARE(tree.Read(u"sub (copy)/inner.txt"_s), QByteArray("i"));
    } else {
        QCOMPARE(tree.Read(u"report (copy).txt"_s), QByteArray("r"));
    }
}

// Renaming a folder onto one of the same name cannot work in one step: its entries move one by
// one, and an existing file is replaced only after the question.
void tst_SlFileOp::moveOntoExistingFolderMerges()
{
    TestTree tree({u"tree/a.txt=new a"_s, u"tree/b.txt=new b"_s, u"dst/tree/a.txt=old a"_s});
    m_prompt.Queue(IDNO); // keep the old a.txt
    DoneRecorder owner;
    NewRequest(&owner, FO_MOVE, {tree.Path(u"tree"_s)}, tree.Path(u"dst"_s));
    QVERIFY(RunToEnd(owner));
    QCOMPARE(tree.Read(u"dst/tree/a.txt"_s), QByteArray("old a"));
    QCOMPARE(tree.Read(u"dst/tree/b.txt"_s), QByteArray("new b"));
    // The refused file stays, so its folder does too.
    QCOMPARE(tree.List(u"tree"_s), QStringList{u"a.txt"_s});
}

void tst_SlFileOp::deleteRemovesLinksNotTheirTargets()
{
    TestTree tree({u"outside/keep.txt=keep"_s, u"shown/doomed/x.txt=x"_s, u"shown/folderlink->../outside"_s,
                   u"shown/stay.txt=s"_s});
    DoneRecorder owner;
    NewRequest(&owner, FO_DELETE, {tree.Path(u"shown/doomed"_s), tree.Path(u"shown/folderlink"_s)}, QString());
    QVERIFY(RunToEnd(owner));
    QCOMPARE(owner.anyDone, QList<bool>{true});
    QCOMPARE(tree.List(u"shown"_s), QStringList{u"stay.txt"_s});
    QCOMPARE(tree.Read(u"outside/keep.txt"_s), QByteArray("keep"));

    // A link dropped alone is a file to the walk as well.
    tree.MakeLink(u"shown/again"_s, tree.Path(u"outside"_s));
    NewRequest(&owner, FO_DELETE, {tree.Path(u"shown/again"_s)}, QString());
    QVERIFY(RunToEnd(owner));
    QCOMPARE(tree.List(u"shown"_s), QStringList{u"stay.txt"_s});
    QCOMPARE(tree.List(u"outside"_s), QStringList{u"keep.txt"_s});
}

void tst_SlFileOp::existingTargetAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("yes replaces") << IDYES << QByteArray("new");
    QTest::newRow("no keeps") << IDNO << QByteArray("old");
}

void tst_SlFileOp::existingTargetAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, content);
    TestTree tree({u"src/f.txt=new"_s, u"dst/f.txt=old"_s});
    m_prompt.Queue(answer);
    DoneRecorder owner;
    NewRequest(&owner, FO_COPY, {tree.Path(u"src/f.txt"_s)}, tree.Path(u"dst"_s));
    QVERIFY(RunToEnd(owner));
    QCOMPARE(m_prompt.m_calls.size(), 1);
    QCOMPARE(m_prompt.m_calls[0].caption, u"Copy Error"_s); // the number is no user's business
    QCOMPARE(m_prompt.m_calls[0].message, u"'%1' already exists. Replace it?"_s.arg(tree.Path(u"dst/f.txt"_s)));
    QCOMPARE(tree.Read(u"dst/f.txt"_s), content);
    QCOMPARE(tree.List(u"dst"_s), QStringList{u"f.txt"_s}); // no temporary file left
}

void tst_SlFileOp::vanishedItemIsSkipped()
{
    TestTree tree({u"src/a.txt=a"_s, u"src/c.txt=c"_s, u"dst/"_s});
    DoneRecorder owner;
    NewRequest(&owner, FO_COPY, {tree.Path(u"src/a.txt"_s), tree.Path(u"src/gone.txt"_s), tree.Path(u"src/c.txt"_s)},
               tree.Path(u"dst"_s));
    QVERIFY(RunToEnd(owner));
    QCOMPARE(owner.anyDone, QList<bool>{true});
    QCOMPARE(tree.List(u"dst"_s), (QStringList{u"a.txt"_s, u"c.txt"_s}));
    QVERIFY(m_prompt.m_calls.isEmpty());
}

void tst_SlFileOp::copyBesideItselfReadsAsCopy_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("after"); // the folder after two copies
    QTest::newRow("file") << u"note1.txt"_s
                          << QStringList{u"note1 (copy 2).txt"_s, u"note1 (copy).txt"_s, u"note1.txt"_s};
    QTest::newRow("all extension") << u".profile"_s
                                   << QStringList{u".profile"_s, u".profile (copy 2)"_s, u".profile (copy)"_s};
    QTest::newRow("folder with a dot") << u"photos.2020"_s
                                       << QStringList{u"photos.2020"_s, u"photos.2020 (copy 2)"_s, u"photos.2020 (copy)"_s};
}

// Copied onto its own folder twice: two copies whose names say what they are copies of.
void tst_SlFileOp::copyBesideItselfReadsAsCopy()
{
    QFETCH(QString, item);
    QFETCH(QStringList, after);
    TestTree tree({u"w/note1.txt=n"_s, u"w/.profile=p"_s, u"w/photos.2020/in.txt=i"_s});
    QStringList others = tree.List(u"w"_s);
    others.removeAll(item);
    for (int i = 0; i < 2; ++i) {
        DoneRecorder owner;
        NewRequest(&owner, FO_COPY, {tree.Path(u"w/"_s + item)}, tree.Path(u"w"_s));
        QVERIFY(RunToEnd(owner));
        QCOMPARE(owner.anyDone, QList<bool>{true});
    }
    QStringList listed = tree.List(u"w"_s);
    for (const QString &other : others)
        listed.removeAll(other);
    QCOMPARE(listed, after);
    QVERIFY(m_prompt.m_calls.isEmpty());
}

void tst_SlFileOp::folderIntoItselfRefused_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("target");
    QTest::newRow("copy onto itself") << FO_COPY << u"tree"_s;
    QTest::newRow("copy into subfolder") << FO_COPY << u"tree/sub/deeper"_s;
    QTest::newRow("move into subfolder") << FO_MOVE << u"tree/sub"_s;
}

void tst_SlFileOp::folderIntoItselfRefused()
{
    QFETCH(int, operation);
    QFETCH(QString, target);
    TestTree tree({u"tree/a.txt=a"_s, u"tree/sub/deeper/"_s});
    const QStringList before = tree.List(u"tree/sub/deeper"_s);
    DoneRecorder owner;
    NewRequest(&owner, operation, {tree.Path(u"tree"_s)}, tree.Path(target));
    QVERIFY(RunToEnd(owner));
    QCOMPARE(owner.anyDone, QList<bool>{false});
    QCOMPARE(m_prompt.m_calls.size(), 1);
    QVERIFY(m_prompt.m_calls[0].messageBox);
    QVERIFY(m_prompt.m_calls[0].message.contains(u"into itself"_s));
    QCOMPARE(tree.List(u"tree"_s), (QStringList{u"a.txt"_s, u"sub"_s}));
    QCOMPARE(tree.List(u"tree/sub/deeper"_s), before);
}

// Pairs of entries of the owner's listing: identical contents stay unmarked; a different size
// or content marks the candidate.
void tst_SlFileOp::comparePairsMarksCandidates()
{
    TestTree tree({u"a.bin#100000"_s, u"same.bin#100000"_s, u"other.bin=short"_s, u"sub/same.bin#100000"_s});
    tree.MakeFile(u"changed.bin"_s, TestTree::Pattern(100000).replace(99999, 1, "!"));
    auto listing = std::make_shared<CFTPFindFiles>();
    QVERIFY(listing->ListFolder(tree.Root(), 0, FF_FILES));
    auto entry = [&](const QString &name) {
        return &listing->GetAt(listing->FindByFullPath(tree.Path(name)));
    };
    CFindData deep;
    deep = *entry(u"same.bin"_s);
    deep.m_strSubPath = u"sub"_s;
    DoneRecorder owner;
    FileOpRequest &request = NewRequest(&owner, FO_COMPARE, {}, QString());
    request.strSourceFolder = tree.Root();
    request.aPairs = {{entry(u"a.bin"_s), entry(u"same.bin"_s)}, {entry(u"a.bin"_s), entry(u"other.bin"_s)},
                      {entry(u"a.bin"_s), entry(u"changed.bin"_s)}, {entry(u"a.bin"_s), &deep}};
    QVERIFY(RunToEnd(owner));
    MarkDifferingCandidates(request); // what the owner does on UM_FILEOPDONE
    auto marked = [](const CFindData *e) { return bool(e->m_dwAttributes & ATTR_MARK); };
    QVERIFY(!marked(entry(u"same.bin"_s)));
    QVERIFY(marked(entry(u"other.bin"_s)));
    QVERIFY(marked(entry(u"changed.bin"_s)));
    QVERIFY(!marked(&deep));
    QVERIFY(!marked(entry(u"a.bin"_s)));
    QCOMPARE(request.nBytesDone, quint64(400000));
}

void tst_SlFileOp::countBesideTheOperation_data()
{
    QTest::addColumn<bool>("fromListing");
    QTest::addColumn<quint32>("cluster");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<quint64>("bytes");
    QTest::newRow("dropped items") << false << 0u << false << quint64(100 + 5000 + 10 + 1);
    QTest::newRow("dropped items, clusters") << false << 4096u << false << quint64(4096 + 8192 + 4096 + 4096);
    QTest::newRow("marked entries") << true << 0u << false << quint64(100 + 5000 + 10 + 1);
    QTest::newRow("cancelled") << false << 0u << true << quint64(0);
}

// The count that runs beside a copy adds up what the copy walks: the chosen items only, the
// folders below them, allocated bytes when asked; a cancelled one has no total.
void tst_SlFileOp::countBesideTheOperation()
{
    QFETCH(bool, fromListing);
    QFETCH(quint32, cluster);
    QFETCH(bool, cancelled);
    QFETCH(quint64, bytes);
    TestTree tree({u"src/a.txt#100"_s, u"src/b.txt#5000"_s, u"src/sub/c.txt#10"_s, u"src/sub/deep/d.txt#1"_s,
                   u"src/other.txt#7"_s, u"src/unchosen/e.txt#9"_s, u"dst/"_s});
    FileOpRequest request;
    request.nOperation = FO_COPY;
    const QStringList chosen{tree.Path(u"src/a.txt"_s), tree.Path(u"src/sub"_s), tree.Path(u"src/b.txt"_s)};
    if (fromListing) {
        auto listing = std::make_shared<CFTPFindFiles>();
        QVERIFY(listing->ListFolder(tree.Path(u"src"_s), 0, FF_FILES | FF_DIRS));
        for (const QString &path : chosen)
            (*listing)[listing->FindByFullPath(path)].m_dwAttributes |= ATTR_MARK;
        request.pSourceList = listing;
    } else {
        request.aDropped = chosen;
    }
    CSlFileOp op(std::make_shared<FileOpProgress>());
    op.m_strDstFolder = tree.Path(u"dst"_s);
    op.m_nClusterSize = cluster;
    std::atomic_int cancel{cancelled ? 1 : 0};
    CSlFileOpCount count(op, request, cancel);
    QTRY_VERIFY(count.HasEnded());
    quint64 total = 0;
    quint32 files = 0;
    QCOMPARE(count.Total(total, files), !cancelled);
    if (!cancelled) {
        QCOMPARE(files, 4u);
        QCOMPARE(total, bytes);
    }
    QCOMPARE(tree.List(u"dst"_s), QStringList{});
}

void tst_SlFileOp::cancelInCountingTouchesNothing_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("copy") << FO_COPY;
    QTest::newRow("move across file systems") << FO_MOVE;
}

void tst_SlFileOp::cancelInCountingTouchesNothing()
{
    QFETCH(int, operation);
    TestTree tree({u"src/a.txt=a"_s, u"src/sub/b.txt=b"_s, u"dst/"_s});
    QString target = tree.Path(u"dst"_s);
    QTemporaryDir shm(u"/dev/shm/sltest-XXXXXX"_s);
    if (operation == FO_MOVE) {
        // A move on one file system is a rename, which has no counting pass.
        if (!shm.isValid() || DeviceOf(shm.path()) == DeviceOf(tree.Root()))
            QSKIP("no second file system at /dev/shm");
        target = shm.path();
    }
    FileOpRequest request;
    request.nOperation = operation;
    request.aDropped = {tree.Path(u"src/a.txt"_s), tree.Path(u"src/sub"_s)};
    request.strTargetFolder = target;
    auto progress = std::make_shared<FileOpProgress>();
    CancellingOp op(progress);
    op.m_bCancelInCounting = true;
    op.Run(request);
    QVERIFY(!op.m_bAnyDone);
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden), QStringList{});
    QCOMPARE(tree.List(u"src"_s), (QStringList{u"a.txt"_s, u"sub"_s}));
    QCOMPARE(tree.List(u"src/sub"_s), QStringList{u"b.txt"_s});
}

void tst_SlFileOp::cancelMidFileKeepsTarget_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("new target") << false;
    QTest::newRow("existing target") << true;
}

// Cancel between two blocks of one large file: the target is its old self or absent, never
// half written, and no temporary file stays behind.
void tst_SlFileOp::cancelMidFileKeepsTarget()
{
    QFETCH(bool, existing);
    TestTree tree({u"src/big.bin#3000000"_s, u"dst/"_s});
    if (existing) {
        tree.MakeFile(u"dst/big.bin"_s, "old content");
        m_prompt.Queue(IDYES);
    }
    FileOpRequest request;
    request.nOperation = FO_COPY;
    request.aDropped = {tree.Path(u"src/big.bin"_s)};
    request.strTargetFolder = tree.Path(u"dst"_s);
    request.nBufferSizeKB = 64;
    auto progress = std::make_shared<FileOpProgress>();
    CancellingOp op(progress);
    op.m_nCancelAtBytes = 64 * 1024;
    op.Run(request);
    QVERIFY(op.IsCanceled());
    if (existing) {
        QCOMPARE(tree.List(u"dst"_s), QStringList{u"big.bin"_s});
        QCOMPARE(tree.Read(u"dst/big.bin"_s), QByteArray("old content"));
    } else {
        QCOMPARE(tree.List(u"dst"_s), QStringList{});
    }
    QCOMPARE(tree.Read(u"src/big.bin"_s), TestTree::Pattern(3000000));
}

// One request at a time: a second start while one runs is refused and leaves the first alone.
void tst_SlFileOp::secondStartRefusedWhileRunning()
{
    TestTree tree({u"src/f.txt=new"_s, u"dst/f.txt=old"_s});
    std::atomic_bool release{false};
    m_prompt.Queue(IDYES, [&] {
        while (!release.load())
            QThread::msleep(5);
    });
    DoneRecorder owner;
    NewRequest(&owner, FO_COPY, {tree.Path(u"src/f.txt"_s)}, tree.Path(u"dst"_s));
    QVERIFY(StartFileOp(0));
    QVERIFY(IsFileOpRunning());
    QVERIFY(!StartFileOp(0));
    release.store(true);
    QTRY_COMPARE_WITH_TIMEOUT(owner.anyDone, QList<bool>{true}, 10000);
    QVERIFY(!IsFileOpRunning());
    QCOMPARE(tree.Read(u"dst/f.txt"_s), QByteArray("new"));
}

// Another program removes the items' parent folder while they are copied: the next file fails
// with the general error, whose Cancel ends the operation; the first file stays complete.
void tst_SlFileOp::sourceRemovedMidwayEndsWithError()
{
    TestTree tree({u"shown/parent/a.txt=a"_s, u"shown/parent/b.txt=b"_s, u"shown/parent/sub/c.txt=c"_s, u"dst/"_s});
    m_prompt.Queue(IDCANCEL);
    FileOpRequest request;
    request.nOperation = FO_COPY;
    request.aDropped = {tree.Path(u"shown/parent"_s)};
    request.strTargetFolder = tree.Path(u"dst"_s);
    auto progress = std::make_shared<FileOpProgress>();
    InterferingOp op(progress);
    op.m_action = [&] { QVERIFY(QDir(tree.Path(u"shown"_s)).removeRecursively()); };
    op.Run(request);
    QVERIFY(op.m_bError);
    QVERIFY(op.IsCanceled());
    QCOMPARE(m_prompt.m_calls.size(), 1);
    QVERIFY(m_prompt.m_calls[0].errorMode);
    // The folder lists in the file system's order: whichever file came first is there whole.
    const QStringList copied = tree.List(u"dst/parent"_s);
    QCOMPARE(copied.size(), 1);
    QCOMPARE(m_prompt.m_calls[0].fileName, copied[0] == u"a.txt"_s ? u"b.txt"_s : u"a.txt"_s);
    QCOMPARE(tree.Read(u"dst/parent/"_s + copied[0]), copied[0].left(1).toLatin1());
}

// A link to the source's own sub-folder is found by identity before anything is written.
void tst_SlFileOp::intoItselfThroughLink()
{
    TestTree tree({u"A/a.txt=a"_s, u"A/sub/"_s, u"L->A/sub"_s});
    DoneRecorder owner;
    NewRequest(&owner, FO_COPY, {tree.Path(u"A"_s)}, tree.Path(u"L"_s));
    QVERIFY(RunToEnd(owner));
    QCOMPARE(owner.anyDone, QList<bool>{false});
    QCOMPARE(m_prompt.m_calls.size(), 1);
    QVERIFY(m_prompt.m_calls[0].message.contains(u"into itself"_s));
    QVERIFY(tree.List(u"A/sub"_s).isEmpty());
}

// A bind mount of the source's sub-folder shows no trace of it in its path: the copy goes in,
// but never into the folders it made itself, so it ends with one level. On a small tmpfs, so a
// copy that does not end cannot fill more than that.
void tst_SlFileOp::intoItselfThroughBindMountEnds()
{
    TestTree tree({u"fs/"_s});
    const TestMount fs = TestMount::Tmpfs(tree.Path(u"fs"_s), u"4m"_s);
    if (!fs.Mounted())
        QSKIP("mounting is not allowed here (needs root)");
    tree.Add(u"fs/A/a.txt=a"_s);
    tree.Add(u"fs/A/sub/s.txt=s"_s);
    tree.Add(u"fs/B/"_s);
    const TestMount bind = TestMount::Bind(tree.Path(u"fs/A/sub"_s), tree.Path(u"fs/B"_s));
    QVERIFY(bind.Mounted());
    DoneRecorder owner;
    NewRequest(&owner, FO_COPY, {tree.Path(u"fs/A"_s)}, tree.Path(u"fs/B"_s));
    QVERIFY(RunToEnd(owner));
    QCOMPARE(owner.anyDone, QList<bool>{true});
    QVERIFY(m_prompt.m_calls.isEmpty());
    QCOMPARE(tree.Read(u"fs/A/sub/A/a.txt"_s), QByteArray("a"));
    QCOMPARE(tree.Read(u"fs/A/sub/A/sub/s.txt"_s), QByteArray("s"));
    QCOMPARE(tree.List(u"fs/A/sub/A/sub"_s), QStringList{u"s.txt"_s});
}

void tst_SlFileOp::deleteKeepsTheConfirmedKind_data()
{
    QTest::addColumn<QStringList>("others"); // dropped beside the swapped item
    QTest::newRow("alone") << QStringList{};
    QTest::newRow("with another file") << QStringList{u"other.txt"_s};
}

// A file confirmed for deletion and swapped for a folder with a file before the worker gets
// to it: the folder and its file stay, and the failure is reported.
void tst_SlFileOp::deleteKeepsTheConfirmedKind()
{
    QFETCH(QStringList, others);
    TestTree tree({u"victim=plain"_s, u"other.txt=o"_s});
    QStringList dropped{tree.Path(u"victim"_s)};
    for (const QString &other : others)
        dropped.append(tree.Path(other));
    DoneRecorder owner;
    FileOpRequest &request = NewRequest(&owner, FO_DELETE, dropped, {});
    for (const QString &path : dropped)
        request.confirmedKinds.insert(path, 0);
    QVERIFY(::unlink(QFile::encodeName(tree.Path(u"victim"_s)).constData()) == 0);
    tree.Add(u"victim/precious.txt=keep"_s);
    m_prompt.Queue(IDYES); // skip
    QVERIFY(RunToEnd(owner));
    QCOMPARE(tree.Read(u"victim/precious.txt"_s), QByteArray("keep"));
    QCOMPARE(m_prompt.m_calls.size(), 1);
    QVERIFY(m_prompt.m_calls[0].errorMode);
    QCOMPARE(tree.Exists(u"other.txt"_s), others.isEmpty());
}

// Deleting a folder that holds a mount point leaves the mount point and what is mounted there.
void tst_SlFileOp::deleteStopsAtMountPoints()
{
    TestTree tree({u"gone/a.txt=a"_s, u"gone/mnt/"_s, u"gone/sub/b.txt=b"_s});
    const TestMount mnt = TestMount::Tmpfs(tree.Path(u"gone/mnt"_s), u"1m"_s);
    if (!mnt.Mounted())
        QSKIP("mounting is not allowed here (needs root)");
    tree.Add(u"gone/mnt/mounted.txt=m"_s);
    DoneRecorder owner;
    NewRequest(&owner, FO_DELETE, {tree.Path(u"gone"_s)}, {});
    QVERIFY(RunToEnd(owner));
    QCOMPARE(tree.Read(u"gone/mnt/mounted.txt"_s), QByteArray("m"));
    QCOMPARE(tree.List(u"gone"_s), QStringList{u"mnt"_s});
    QCOMPARE(m_prompt.m_calls.size(), 1);
    QVERIFY(m_prompt.m_calls[0].messageBox);
    QVERIFY(m_prompt.m_calls[0].message.contains(tree.Path(u"gone/mnt"_s)));
}

// Two bind mounts of one file system share st_dev, yet rename between them fails (EXDEV): the
// move copies and deletes instead, as across file systems.
void tst_SlFileOp::moveBetweenBindMountsCopies()
{
    TestTree tree({u"real/x/file.txt=f"_s, u"real/x/dir/d.txt=d"_s, u"real/y/"_s, u"m1/"_s, u"m2/"_s});
    const TestMount m1 = TestMount::Bind(tree.Path(u"real/x"_s), tree.Path(u"m1"_s));
    if (!m1.Mounted())
        QSKIP("mounting is not allowed here (needs root)");
    const TestMount m2 = TestMount::Bind(tree.Path(u"real/y"_s), tree.Path(u"m2"_s));
    QVERIFY(m2.Mounted());
    QCOMPARE(DeviceOf(tree.Path(u"m1"_s)), DeviceOf(tree.Path(u"m2"_s)));
    DoneRecorder owner;
    NewRequest(&owner, FO_MOVE, {tree.Path(u"m1/file.txt"_s), tree.Path(u"m1/dir"_s)}, tree.Path(u"m2"_s));
    QVERIFY(RunToEnd(owner));
    QCOMPARE(owner.anyDone, QList<bool>{true});
    QVERIFY(m_prompt.m_calls.isEmpty());
    QCOMPARE(tree.Read(u"real/y/file.txt"_s), QByteArray("f"));
    QCOMPARE(tree.Read(u"real/y/dir/d.txt"_s), QByteArray("d"));
    QVERIFY(tree.List(u"real/x"_s).isEmpty());
}

// A copy into a folder removes the temporary files a killed copy left there; those of a writer
// still running stay.
void tst_SlFileOp::copyRemovesDeadWritersTemporaries()
{
    const QString live = u".~tmp"_s + QString::number(::getpid()) + u".zz"_s;
    TestTree tree({u"new.txt=n"_s, u"dst/.~tmp999999999.abc#5000"_s, u"dst/"_s + live + u"=w"_s,
                   u"dst/.~tmp999999999.dir/keep=k"_s});
    DoneRecorder owner;
    NewRequest(&owner, FO_COPY, {tree.Path(u"new.txt"_s)}, tree.Path(u"dst"_s));
    QVERIFY(RunToEnd(owner));
    QStringList left{u".~tmp999999999.dir"_s, live, u"new.txt"_s};
    left.sort();
    QCOMPARE(tree.List(u"dst"_s), left);
}

void tst_SlFileOp::renameRefusedAcrossDevicesCopies_data()
{
    QTest::addColumn<QStringList>("existing"); // in the target beforehand
    QTest::addColumn<QList<int>>("answers");   // to the replace questions
    QTest::addColumn<QStringList>("expected"); // "path=content" in the target afterwards
    QTest::addColumn<QStringList>("leftInSource");
    QTest::newRow("nothing there") << QStringList{} << QList<int>{}
                                   << QStringList{u"file.txt=f"_s, u"dir/d.txt=d"_s, u"dir/sub/s.txt=s"_s}
                                   << QStringList{};
    QTest::newRow("existing file kept") << QStringList{u"file.txt=old"_s} << QList<int>{IDNO}
                                        << QStringList{u"file.txt=old"_s, u"dir/d.txt=d"_s}
                                        << QStringList{u"file.txt"_s};
    QTest::newRow("existing file replaced") << QStringList{u"file.txt=old"_s} << QList<int>{IDYES}
                                            << QStringList{u"file.txt=f"_s, u"dir/d.txt=d"_s}
                                            << QStringList{};
}

// A rename the file system refuses with EXDEV although both sides look like one file system:
// files are copied and deleted, folders moved entry by entry, and an existing file is replaced
// only after the question a rename would have caused.
void tst_SlFileOp::renameRefusedAcrossDevicesCopies()
{
    QFETCH(QStringList, existing);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, leftInSource);
    TestTree tree({u"src/file.txt=f"_s, u"src/dir/d.txt=d"_s, u"src/dir/sub/s.txt=s"_s, u"dst/"_s});
    for (const QString &line : existing)
        tree.Add(u"dst/"_s + line);
    m_prompt.Queue(answers);
    FileOpRequest request;
    request.nOperation = FO_MOVE;
    request.aDropped = {tree.Path(u"src/file.txt"_s), tree.Path(u"src/dir"_s)};
    request.strTargetFolder = tree.Path(u"dst"_s);
    CrossDeviceOp op(std::make_shared<FileOpProgress>());
    op.Run(request);
    QVERIFY(op.m_nRenames >= 2);
    QVERIFY(!op.m_bError);
    QCOMPARE(m_prompt.m_calls.size(), answers.size());
    for (const QString &line : expected) {
        const qsizetype eq = line.indexOf(u'=');
        QCOMPARE(tree.Read(u"dst/"_s + line.left(eq)), line.mid(eq + 1).toUtf8());
    }
    QCOMPARE(tree.List(u"src"_s), leftInSource);
}

// An overlay refuses to rename a folder of its lower layer (EXDEV) within one mount: the move
// still arrives whole and the folder is gone from its old place.
void tst_SlFileOp::moveOutOfOverlayLowerFolder()
{
    TestTree tree({u"lower/tree/a.txt=a"_s, u"lower/tree/sub/b.txt=b"_s, u"lower/dst/"_s, u"upper/"_s,
                   u"work/"_s, u"merged/"_s});
    QProcess mount;
    mount.start(u"mount"_s, {u"-t"_s, u"overlay"_s, u"overlay"_s, u"-o"_s,
                             u"lowerdir="_s + tree.Path(u"lower"_s) + u",upperdir="_s + tree.Path(u"upper"_s)
                                 + u",workdir="_s + tree.Path(u"work"_s) + u",redirect_dir=off"_s,
                             tree.Path(u"merged"_s)});
    if (!mount.waitForFinished(10000) || mount.exitCode() != 0)
        QSKIP("mounting an overlay is not allowed here (needs root)");
    const auto unmount = qScopeGuard([&] { QProcess::execute(u"umount"_s, {u"-l"_s, tree.Path(u"merged"_s)}); });
    DoneRecorder owner;
    NewRequest(&owner, FO_MOVE, {tree.Path(u"merged/tree"_s)}, tree.Path(u"merged/dst"_s));
    QVERIFY(RunToEnd(owner));
    QCOMPARE(owner.anyDone, QList<bool>{true});
    QVERIFY(m_prompt.m_calls.isEmpty());
    QCOMPARE(tree.Read(u"merged/dst/tree/a.txt"_s), QByteArray("a"));
    QCOMPARE(tree.Read(u"merged/dst/tree/sub/b.txt"_s), QByteArray("b"));
    QVERIFY(!tree.Exists(u"merged/tree"_s));
}

void tst_SlFileOp::deleteLeavesAReplacedFolder_data()
{
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<QStringList>("others"); // dropped beside the folder
    QTest::newRow("unchanged") << false << QStringList{};
    QTest::newRow("swapped, alone") << true << QStringList{};
    QTest::newRow("swapped, with another file") << true << QStringList{u"other.txt"_s};
}

// A folder confirmed for deletion and replaced by another folder (with its own files) before
// the worker starts: the new folder and the old one, moved aside, keep everything, and the
// user hears why. An unchanged folder goes as before.
void tst_SlFileOp::deleteLeavesAReplacedFolder()
{
    QFETCH(bool, swapped);
    QFETCH(QStringList, others);
    TestTree tree({u"victim/old.txt=old"_s, u"victim/sub/deep.txt=deep"_s, u"other.txt=o"_s});
    QStringList dropped{tree.Path(u"victim"_s)};
    for (const QString &other : others)
        dropped.append(tree.Path(other));
    DoneRecorder owner;
    FileOpRequest &request = NewRequest(&owner, FO_DELETE, dropped, {});
    request.confirmedKinds.insert(tree.Path(u"victim"_s), FILE_ATTRIBUTE_DIRECTORY);
    for (const QString &other : others)
        request.confirmedKinds.insert(tree.Path(other), 0);
    RecordConfirmedFolders(request);
    if (swapped) {
        QVERIFY(::rename(QFile::encodeName(tree.Path(u"victim"_s)).constData(),
                         QFile::encodeName(tree.Path(u"aside"_s)).constData()) == 0);
        tree.Add(u"victim/precious.txt=keep"_s);
    }
    QVERIFY(RunToEnd(owner));
    QCOMPARE(tree.Exists(u"other.txt"_s), others.isEmpty());
    if (!swapped) {
        QVERIFY(!tree.Exists(u"victim"_s));
        QVERIFY(m_prompt.m_calls.isEmpty());
        return;
    }
    QCOMPARE(tree.Read(u"victim/precious.txt"_s), QByteArray("keep"));
    QCOMPARE(tree.Read(u"aside/sub/deep.txt"_s), QByteArray("deep"));
    QCOMPARE(m_prompt.m_calls.size(), 1);
    QVERIFY(m_prompt.m_calls[0].messageBox);
    QVERIFY(m_prompt.m_calls[0].message.contains(tree.Path(u"victim"_s)));
}

REGISTER_TEST(tst_SlFileOp)
#include "tst_SlFileOp.moc"
