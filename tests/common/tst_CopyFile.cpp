// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FTPFileOp.h"
#include "common/FindData.h"
#include "common/platform/Errors.h"
#include "tests/common/FileOpProbe.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// Tests CFTPFileOp copying on real trees built by TestTree: CopyFile, PerformFileOp with FO_COPY,
// MakeDirs and CompareContents. Each slot pairs a _data table with a body that builds a tree, runs
// one operation through a FileOpProbe, then checks contents, mode, times, owner, recorded progress
// and what is left in the target folder. LinkText reads a link's own text with readlink (at most
// 4096 bytes, empty when the call fails), so copied links are compared by their stored target
// string rather than by what they point to.
QByteArray LinkText(const QString &path)
{
    char buffer[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return length < 0 ? QByteArray() : QByteArray(buffer, length);
}
} // namespace

class tst_CopyFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copyCarriesContentTimesMode_data();
    void copyCarriesContentTimesMode();
    void ownerAndSetIdBitsKeptAsRoot_data();
    void ownerAndSetIdBitsKeptAsRoot();
    void copyOntoItselfTakesFreeName();
    void symbolicLinkCopiedAsLink_data();
    void symbolicLinkCopiedAsLink();
    void fifoFailsWithoutHanging_data();
    void fifoFailsWithoutHanging();
    void cancelLeavesTargetAsBefore_data();
    void cancelLeavesTargetAsBefore();
    void missingFoldersMadeInOneCall();
    void compareContents_data();
    void compareContents();
};

// Expected progress is running totals, one per full 4096-byte buffer: 100 bytes report nothing,
// 3*4096+1 report 4096, 8192 and 12288, and the trailing byte adds no report.
void tst_CopyFile::copyCarriesContentTimesMode_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("oldTarget"); // empty: no target yet
    QTest::addColumn<QList<quint64>>("progress");

    const quint64 block = 4096;
    QTest::newRow("empty file") << qint64(0) << QByteArray() << QList<quint64>{};
    QTest::newRow("less than a block") << qint64(100) << QByteArray() << QList<quint64>{};
    QTest::newRow("exactly one block") << qint64(block) << QByteArray() << QList<quint64>{block};
    QTest::newRow("three blocks and a byte")
        << qint64(3 * block + 1) << QByteArray() << QList<quint64>{block, 2 * block, 3 * block};
    // The old target is longer than the new content, so the contents check also proves it was cut
    // down rather than overwritten in place.
    QTest::newRow("over a longer target")
        << qint64(block + 10) << QByteArray(3 * block, 'x') << QList<quint64>{block};
}

void tst_CopyFile::copyCarriesContentTimesMode()
{
    QFETCH(qint64, size);
    QFETCH(QByteArray, oldTarget);
    QFETCH(QList<quint64>, progress);

    TestTree tree({u"src/"_s, u"dst/"_s});
    tree.MakeFileOfSize(u"src/f.bin"_s, size);
    tree.SetMode(u"src/f.bin"_s, 0640);
    // Nanoseconds are set so the mtime comparison catches a copy that keeps only whole seconds.
    tree.SetTimes(u"src/f.bin"_s, 1500000000, 123456700);
    if (!oldTarget.isEmpty())
        tree.MakeFile(u"dst/f.bin"_s, oldTarget);

    FileOpProbe op;
    op.m_nBufSize = 4096;
    QVERIFY(op.CopyFile(tree.Path(u"src/f.bin"_s), tree.Path(u"dst/f.bin"_s), EntryOf(tree.Path(u"src/f.bin"_s))));

    QCOMPARE(tree.Read(u"dst/f.bin"_s), TestTree::Pattern(size));
    QCOMPARE(tree.Mode(u"dst/f.bin"_s), 0640u);
    QCOMPARE(tree.MTimeNs(u"dst/f.bin"_s), tree.MTimeNs(u"src/f.bin"_s));
    QCOMPARE(op.m_progress, progress);
    QCOMPARE(tree.List(u"dst"_s), QStringList{u"f.bin"_s}); // nothing left beside it
}

void tst_CopyFile::ownerAndSetIdBitsKeptAsRoot_data()
{
    QTest::addColumn<uint>("uid");
    QTest::addColumn<uint>("gid");
    // Rows where the folder group differs from the source's check that the copy takes the source's
    // group rather than the one a set-group-id folder would give it.
    QTest::addColumn<uint>("folderGroup"); // 0: a plain target folder, else set-group-id with it
    QTest::newRow("another owner") << 1234u << 2345u << 0u;
    QTest::newRow("own file") << 0u << 0u << 0u;
    // A new file there takes the folder's group, which the source does not have.
    QTest::newRow("own file, set-group-id folder") << 0u << 0u << 2345u;
    QTest::newRow("the folder's group, set-group-id folder") << 0u << 2345u << 2345u;
}

void tst_CopyFile::ownerAndSetIdBitsKeptAsRoot()
{
    QFETCH(uint, uid);
    QFETCH(uint, gid);
    QFETCH(uint, folderGroup);
    // Giving a file another owner needs root, so the slot is skipped otherwise.
    if (::geteuid() != 0)
        QSKIP("only root may give a file another owner");
    TestTree tree({u"src/tool=#!/bin/sh"_s, u"dst/"_s});
    const QByteArray source = QFile::encodeName(tree.Path(u"src/tool"_s));
    QCOMPARE(::chown(source.constData(), uid, gid), 0);
    tree.SetMode(u"src/tool"_s, 06755); // after chown, which clears set-id bits
    if (folderGroup != 0) {
        QCOMPARE(::chown(QFile::encodeName(tree.Path(u"dst"_s)).constData(), 0, folderGroup), 0);
        // 02755 sets set-group-id on dst, making new files there inherit the folder's group.
        tree.SetMode(u"dst"_s, 02755);
    }

    FileOpProbe op;
    // Through an anchored target, as a run writes.
    QVERIFY(op.m_dst.SetRoot(tree.Path(u"dst"_s)));
    QVERIFY(op.CopyFile(tree.Path(u"src/tool"_s), tree.Path(u"dst/tool"_s), EntryOf(tree.Path(u"src/tool"_s))));
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(tree.Path(u"dst/tool"_s)).constData(), &st), 0);
    QCOMPARE(st.st_uid, uid_t(uid));
    QCOMPARE(st.st_gid, gid_t(gid));
    // Both set-id bits must survive the ownership change on the target.
    QCOMPARE(st.st_mode & 07777, 06755u);
}

void tst_CopyFile::copyOntoItselfTakesFreeName()
{
    // notes1.txt is taken by a dangling link, so a copy of notes.txt onto itself must skip that
    // name and land in notes2.txt.
    TestTree tree({u"report.txt=data"_s, u"notes.txt=n"_s, u"notes1.txt->nowhere"_s});
    // alias.txt is a hard link: the same file under another name.
    QVERIFY(::link(QFile::encodeName(tree.Path(u"report.txt"_s)).constData(),
                   QFile::encodeName(tree.Path(u"alias.txt"_s)).constData()) == 0);
    const CFindData report = EntryOf(tree.Path(u"report.txt"_s));
    FileOpProbe op;

    // A copy onto itself goes to the first free numbered name, report1.txt, then report2.txt.
    QVERIFY(op.CopyFile(tree.Path(u"report.txt"_s), tree.Path(u"report.txt"_s), report));
    QCOMPARE(tree.Read(u"report1.txt"_s), "data");
    QVERIFY(op.CopyFile(tree.Path(u"report.txt"_s), tree.Path(u"report.txt"_s), report));
    QCOMPARE(tree.Read(u"report2.txt"_s), "data");

    // A dangling link cannot be read but still holds its name.
    QVERIFY(op.CopyFile(tree.Path(u"notes.txt"_s), tree.Path(u"notes.txt"_s), EntryOf(tree.Path(u"notes.txt"_s))));
    QVERIFY(tree.IsLink(u"notes1.txt"_s));
    QCOMPARE(tree.Read(u"notes2.txt"_s), "n");

    // Another name of the same file is the same file.
    QVERIFY(op.CopyFile(tree.Path(u"report.txt"_s), tree.Path(u"alias.txt"_s), report));
    QCOMPARE(tree.Read(u"alias1.txt"_s), "data");

    // Names that differ in case are different files.
    QVERIFY(op.CopyFile(tree.Path(u"report.txt"_s), tree.Path(u"REPORT.txt"_s), report));
    QCOMPARE(tree.List(),
             (QStringList{u"REPORT.txt"_s, u"alias.txt"_s, u"alias1.txt"_s, u"notes.txt"_s, u"notes1.txt"_s,
                          u"notes2.txt"_s, u"report.txt"_s, u"report1.txt"_s, u"report2.txt"_s}));
    QCOMPARE(tree.Read(u"report.txt"_s), "data");
}

void tst_CopyFile::symbolicLinkCopiedAsLink_data()
{
    QTest::addColumn<QString>("link");
    // A non-empty value is a TestTree line added before the copy, so the link must replace an
    // existing file.
    QTest::addColumn<QString>("oldTarget"); // tree line made in dst first, or empty

    QTest::newRow("link to a file") << u"tofile"_s << QString();
    QTest::newRow("link to a folder") << u"todir"_s << QString();
    QTest::newRow("dangling link") << u"dangling"_s << QString();
    QTest::newRow("over an existing file") << u"tofile"_s << u"dst/tofile=old"_s;
}

void tst_CopyFile::symbolicLinkCopiedAsLink()
{
    QFETCH(QString, link);
    QFETCH(QString, oldTarget);

    TestTree tree({u"src/a.txt=text"_s, u"src/sub/inner.txt=inner"_s, u"src/tofile->a.txt"_s,
                   u"src/todir->sub"_s, u"src/dangling->gone/x"_s, u"dst/"_s});
    if (!oldTarget.isEmpty())
        tree.Add(oldTarget);
    tree.SetTimes(u"src/"_s + link, 1400000000, 500);
    const CFindData entry = EntryOf(tree.Path(u"src/"_s + link));
    // The listing must describe the link itself, not its target, or the copy below would take the
    // file route.
    QVERIFY(entry.IsLink());

    FileOpProbe op;
    op.m_strOpName = u"Copy"_s;
    // Copies the single listed entry from src to dst through the full operation, as a run does.
    QVERIFY(op.PerformFileOp(FO_COPY, tree.Path(u"src"_s), tree.Path(u"dst"_s), &entry, nullptr));

    QVERIFY(tree.IsLink(u"dst/"_s + link));
    QCOMPARE(LinkText(tree.Path(u"dst/"_s + link)), LinkText(tree.Path(u"src/"_s + link)));
    QCOMPARE(tree.MTimeNs(u"dst/"_s + link), tree.MTimeNs(u"src/"_s + link));
    QCOMPARE(tree.List(u"dst"_s), QStringList{link}); // the folder behind todir was not copied
}

void tst_CopyFile::fifoFailsWithoutHanging_data()
{
    // false: the entry is listed from a regular file, then the file is swapped for a fifo, so the
    // copy must notice the fifo when it opens rather than trust the listing.
    QTest::addColumn<bool>("listedAsFifo");
    QTest::newRow("listed as a fifo") << true;
    QTest::newRow("replaced by a fifo after listing") << false;
}

void tst_CopyFile::fifoFailsWithoutHanging()
{
    QFETCH(bool, listedAsFifo);

    TestTree tree({u"src/"_s, u"dst/"_s});
    const QString source = tree.Path(u"src/pipe"_s);
    if (listedAsFifo)
        tree.MakeFifo(u"src/pipe"_s);
    else
        tree.MakeFile(u"src/pipe"_s, "data");
    const CFindData entry = EntryOf(source);
    if (!listedAsFifo) {
        QVERIFY(QFile::remove(source));
        tree.MakeFifo(u"src/pipe"_s);
    }

    // The copy runs on its own thread so a blocking open cannot hang the test run.
    auto copy = std::async(std::launch::async, [&] {
        FileOpProbe op;
        const bool copied = op.CopyFile(source, tree.Path(u"dst/pipe"_s), entry);
        return std::make_pair(copied, Platform::GetLastError());
    });
    // A copy that is still running after 10 seconds is taken as hung.
    if (copy.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Release a reader blocked on the fifo, then report the hang.
        const int fd = ::open(QFile::encodeName(source).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        // The thread must end before the tree it borrows by reference is destroyed.
        copy.wait();
        QFAIL("copying a fifo blocked");
    }
    const auto [copied, error] = copy.get();
    QVERIFY(!copied);
    // A fifo is refused with ERROR_NOT_SUPPORTED and nothing is created in dst.
    QCOMPARE(error, ERROR_NOT_SUPPORTED);
    QVERIFY(tree.List(u"dst"_s).isEmpty());
}

void tst_CopyFile::cancelLeavesTargetAsBefore_data()
{
    QTest::addColumn<QByteArray>("oldTarget"); // empty: no target yet
    QTest::newRow("existing target") << QByteArray("old contents");
    QTest::newRow("new target") << QByteArray();
}

void tst_CopyFile::cancelLeavesTargetAsBefore()
{
    QFETCH(QByteArray, oldTarget);

    TestTree tree({u"src/big.bin#3000000"_s, u"dst/"_s});
    if (!oldTarget.isEmpty())
        tree.MakeFile(u"dst/big.bin"_s, oldTarget);
    const CFindData entry = EntryOf(tree.Path(u"src/big.bin"_s));

    FileOpProbe op;
    op.m_nBufSize = 65536;
    // The probe raises its cancel flag inside the first Progress call, so exactly one 65536-byte
    // block is reported.
    op.m_nCancelAfterBlocks = 1;
    // A cancelled copy returns 0 without any prompt and without counting anything as done.
    QCOMPARE(op.PerformFileOp(FO_COPY, tree.Path(u"src"_s), tree.Path(u"dst"_s), &entry, nullptr), 0);

    QCOMPARE(op.m_progress, QList<quint64>{65536});
    QVERIFY(op.m_prompt.m_calls.isEmpty());
    QVERIFY(!op.m_bAnyDone);
    if (oldTarget.isEmpty()) {
        QVERIFY(tree.List(u"dst"_s).isEmpty());
    } else {
        QCOMPARE(tree.List(u"dst"_s), QStringList{u"big.bin"_s}); // no temporary file left
        // An existing target keeps its old bytes; a new target leaves dst empty.
        QCOMPARE(tree.Read(u"dst/big.bin"_s), oldTarget);
    }
}

void tst_CopyFile::missingFoldersMadeInOneCall()
{
    TestTree tree({u"src/x/y/z/f.txt=deep"_s, u"dst/"_s});
    // 0555 makes src/x read-only and 0700 makes src/x/y private, which the copies below must
    // handle differently.
    tree.SetMode(u"src/x"_s, 0555);
    tree.SetMode(u"src/x/y"_s, 0700);
    const auto writable = qScopeGuard([&] { tree.SetMode(u"src/x"_s, 0755); }); // so it can be removed
    FileOpProbe op;

    // MakeDirs creates the whole missing chain dst/x/y/z, taking modes from the matching source
    // folders.
    QVERIFY(op.MakeDirs(tree.Path(u"dst/x/y/z"_s), tree.Path(u"src/x/y/z"_s)));
    QCOMPARE(tree.List(u"dst/x/y"_s), QStringList{u"z"_s});
    // A read-only source folder must not make its copy unfillable; a private one stays private.
    QCOMPARE(tree.Mode(u"dst/x"_s), 0755u);
    QCOMPARE(tree.Mode(u"dst/x/y"_s), 0700u);
    // The chain exists now, so the same call reports false.
    QVERIFY(op.MakeDirs(tree.Path(u"dst/x/y/z"_s), tree.Path(u"src/x/y/z"_s)) == false); // exists

    // A copy makes a missing chain itself.
    const CFindData entry = EntryOf(tree.Path(u"src/x/y/z/f.txt"_s));
    QVERIFY(op.CopyFile(tree.Path(u"src/x/y/z/f.txt"_s), tree.Path(u"dst/a/b/f.txt"_s), entry));
    QCOMPARE(tree.Read(u"dst/a/b/f.txt"_s), "deep");

    // Nothing can be made below a file.
    tree.MakeFile(u"dst/blocker"_s, "b");
    // An empty source path is used because the call fails before any mode is needed: dst/blocker
    // is a file.
    QVERIFY(!op.MakeDirs(tree.Path(u"dst/blocker/sub"_s), QString()));
}

void tst_CopyFile::compareContents_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("sourceExists");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<int>("expected");
    // expected: 1 equal, -1 different, 0 when either file is missing.
    QTest::addColumn<qint64>("listedSize"); // -1: not listed, the files are looked at

    const QByteArray block = TestTree::Pattern(1024);
    const QByteArray tail = "tail";
    QByteArray lastDiffers = block + block + tail;
    // 2052 bytes, identical to the source except for the final byte.
    lastDiffers[lastDiffers.size() - 1] = 'X';

    QTest::newRow("equal over several blocks") << block + block + tail << block + block + tail << true << true << 1 << qint64(-1);
    QTest::newRow("equal, whole blocks") << block + block << block + block << true << true << 1 << qint64(-1);
    QTest::newRow("last byte differs") << block + block + tail << lastDiffers << true << true << -1 << qint64(-1);
    QTest::newRow("target is a shorter prefix") << block + block << block << true << true << -1 << qint64(-1);
    QTest::newRow("target is longer") << block << block + block << true << true << -1 << qint64(-1);
    QTest::newRow("short source, longer target") << tail << tail + tail << true << true << -1 << qint64(-1);
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true << true << 1 << qint64(-1);
    QTest::newRow("empty source, target not") << QByteArray() << tail << true << true << -1 << qint64(-1);
    QTest::newRow("missing target") << tail << QByteArray() << true << false << 0 << qint64(-1);
    QTest::newRow("missing source") << QByteArray() << tail << false << true << 0 << qint64(-1);
    // As a run compares files it has just listed with one size; they may have changed since.
    QTest::newRow("listed, equal") << tail << tail << true << true << 1 << qint64(4);
    QTest::newRow("listed, equal over blocks") << block + block + tail << block + block + tail << true << true << 1
                                               << qint64(2 * 1024 + 4);
    QTest::newRow("listed, last byte differs") << block + block + tail << lastDiffers << true << true << -1
                                               << qint64(2 * 1024 + 4);
    QTest::newRow("listed, target grew") << tail << tail + tail << true << true << -1 << qint64(4);
    QTest::newRow("listed, target shrank") << block + tail << block << true << true << -1 << qint64(1024 + 4);
    // Listed at 1024 while the source now holds 1028 bytes, so equal first blocks are not enough.
    QTest::newRow("listed, source grew") << block + tail << block << true << true << -1 << qint64(1024);
}

void tst_CopyFile::compareContents()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    QFETCH(bool, sourceExists);
    QFETCH(bool, targetExists);
    QFETCH(int, expected);
    QFETCH(qint64, listedSize);

    TestTree tree;
    if (sourceExists)
        tree.MakeFile(u"a"_s, source);
    if (targetExists)
        tree.MakeFile(u"b"_s, target);
    FileOpProbe op;
    // One buffer equals one Pattern(1024) block, so the rows cover reads that end exactly on a
    // block and reads that end part-way through one.
    op.m_nBufSize = 1024;
    QCOMPARE(op.CompareContents(tree.Path(u"a"_s), tree.Path(u"b"_s), listedSize), expected);
}

REGISTER_TEST(tst_CopyFile)
#include "tst_CopyFile.moc"
