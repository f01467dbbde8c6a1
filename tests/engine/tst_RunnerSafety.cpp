// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CommonStrings.h"
#include "common/platform/FileSystem.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/RunDriver.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/TestRegistry.h"

#include <QDateTime>
#include <QProcess>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace RunnerTest;

namespace {

constexpr quint32 TREE = OPT_SUBDIRS | OPT_HIDDEN;

bool LogHas(const RecordingWindow &window, QStringView text)
{
    return std::any_of(window.m_lines.begin(), window.m_lines.end(),
                       [&](const QString &line) { return line.contains(text); });
}

// The pid of a process that has ended, for names a killed run would have left.
qint64 EndedPid()
{
    QProcess process;
    process.start(u"true"_s, {});
    process.waitForFinished();
    return process.processId() ? process.processId() : 999999999;
}

// A chain of depth folders named name below root, made and checked one level at a time, so it
// may be deeper than any path the system takes whole.
bool MakeChain(const QString &root, int depth, const QByteArray &name, const QByteArray &leaf)
{
    int fd = ::open(QFile::encodeName(root).constData(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    for (int level = 0; fd >= 0 && level < depth; ++level) {
        ::mkdirat(fd, name.constData(), 0755);
        const int next = ::openat(fd, name.constData(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd < 0)
        return false;
    const int file = ::openat(fd, "leaf.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written = file >= 0 && ::write(file, leaf.constData(), size_t(leaf.size())) == leaf.size();
    if (file >= 0)
        ::close(file);
    ::close(fd);
    return written;
}

QByteArray ReadChainLeaf(const QString &root, int depth, const QByteArray &name)
{
    int fd = ::open(QFile::encodeName(root).constData(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    for (int level = 0; fd >= 0 && level < depth; ++level) {
        const int next = ::openat(fd, name.constData(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd < 0)
        return {};
    QByteArray content(64, 0);
    const int file = ::openat(fd, "leaf.txt", O_RDONLY | O_CLOEXEC);
    const ssize_t got = file >= 0 ? ::read(file, content.data(), size_t(content.size())) : -1;
    if (file >= 0)
        ::close(file);
    ::close(fd);
    return got < 0 ? QByteArray() : content.left(got);
}

// rm removes trees deeper than a path may be long; the fixture's own clean-up cannot.
void RemoveDeep(const QString &path)
{
    QProcess::execute(u"rm"_s, {u"-rf"_s, path});
}

} // namespace

// Runs never act outside their trees, never lose data to a copy that did not finish, and keep
// what makes a file private.
class tst_RunnerSafety : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linkInTargetIsNeverEntered_data();
    void linkInTargetIsNeverEntered();
    void folderSwappedForLinkDuringRun_data();
    void folderSwappedForLinkDuringRun();
    void leftoverOfKilledRunIsRemoved();
    void newFileAppearsOnlyWhenComplete();
    void nameTakenDuringTheCopyIsNotReplaced();
    void fullDiskKeepsTheOldFile();
    void modesAreKept_data();
    void modesAreKept();
    void deepTreeBeyondPathLimit();
};

void tst_RunnerSafety::linkInTargetIsNeverEntered_data()
{
    QTest::addColumn<int>("op");
    QTest::newRow("update") << int(OP_UPDATE);
    QTest::newRow("copy") << int(OP_COPY);
    QTest::newRow("sync") << int(OP_SYNC);
    QTest::newRow("move") << int(OP_MOVE);
}

void tst_RunnerSafety::linkInTargetIsNeverEntered()
{
    QFETCH(int, op);
    Environment env;
    TestTree outside;
    Build(outside, {u"a.txt=old@-100"_s, u"c.txt=C"_s});
    const QStringList outsideBefore = Snapshot(outside);
    TestTree source;
    Build(source, {u"sub/a.txt=new"_s, u"sub/b.txt=B"_s, u"top.txt=T"_s});
    TestTree target;
    target.MakeLink(u"sub"_s, outside.Root());

    CFwInfo sheet = MakeSheet(op, TREE | OPT_IGNORE_ERROR, source.Root(), target.Root());
    RecordingWindow window(sheet);
    RunDriver(window);

    QCOMPARE(Snapshot(outside), outsideBefore);
    QVERIFY(target.IsLink(u"sub"_s));
    QCOMPARE(target.Read(u"top.txt"_s), "T"); // the rest of the run went on
    QVERIFY(window.m_bRunError);
    QVERIFY(LogHas(window, u"*** Error(1921)"));
    if (op == OP_MOVE)
        QCOMPARE(source.Read(u"sub/a.txt"_s), "new"); // not moved anywhere
}

void tst_RunnerSafety::folderSwappedForLinkDuringRun_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<bool>("swapTarget");
    QTest::newRow("delete, its folder swapped") << int(OP_DELETE) << false;
    QTest::newRow("sync, target folder swapped") << int(OP_SYNC) << true;
    QTest::newRow("update, target folder swapped") << int(OP_UPDATE) << true;
}

// The moment between the listing of a folder and the walk into its sub-folder, where a script
// swaps the sub-folder for a link.
void tst_RunnerSafety::folderSwappedForLinkDuringRun()
{
    QFETCH(int, op);
    QFETCH(bool, swapTarget);
    Environment env;
    TestTree outside({u"x.txt=X"_s, u"deep/y.txt=Y"_s});
    const QStringList outsideBefore = Snapshot(outside);
    TestTree source;
    Build(source, {u"sub/s.txt=new@+10"_s, u"sub/x.txt=new@+10"_s});
    TestTree target;
    Build(target, {u"sub/old.txt=O"_s});

    TestTree &swapped = swapTarget ? target : source;
    CFwInfo sheet = MakeSheet(op, TREE | OPT_IGNORE_ERROR, source.Root(), target.Root());
    RecordingWindow window(sheet);
    bool done = false;
    window.m_onFolder = [&](RecordingWindow &, const QString &folder) {
        if (done || !folder.endsWith(u"/sub"))
            return;
        done = true;
        QVERIFY(QDir(swapped.Path(u"sub"_s)).rename(swapped.Path(u"sub"_s), swapped.Path(u"moved"_s)));
        swapped.MakeLink(u"sub"_s, outside.Root());
    };
    RunDriver(window);

    // A folder already open goes on being the one acted on, wherever it was moved; what the
    // link points at is never touched.
    QVERIFY(done);
    QCOMPARE(Snapshot(outside), outsideBefore);
    QVERIFY(swapped.IsLink(u"sub"_s));
}

void tst_RunnerSafety::leftoverOfKilledRunIsRemoved()
{
    Environment env;
    TestTree source;
    Build(source, {u"big.bin=complete"_s});
    TestTree target;
    const QString leftover = u".~tmp"_s + QString::number(EndedPid()) + u".k3j9x"_s;
    const QString live = u".~tmp"_s + QString::number(::getpid()) + u".a1b2"_s;
    const QString lookalike = u".~tmpnotes.txt"_s;
    Build(target, {leftover + u"=compl"_s, live + u"=being written"_s, lookalike + u"=mine"_s});

    CFwInfo sheet = MakeSheet(OP_SYNC, TREE, source.Root(), target.Root());
    RecordingWindow listing(sheet, Listing);
    RunDriver(listing);
    QVERIFY(target.Exists(leftover)); // a preview changes nothing

    CFwInfo again = MakeSheet(OP_UPDATE, TREE, source.Root(), target.Root());
    RecordingWindow window(again);
    RunDriver(window);
    QVERIFY(!window.m_bRunError);
    QCOMPARE(target.List(), QStringList({live, lookalike, u"big.bin"_s}));
    QCOMPARE(target.Read(u"big.bin"_s), "complete");
}

// A run stopped at any point (a kill, a hang-up) leaves no file under the target's name that
// a later Update would take for an up-to-date copy.
void tst_RunnerSafety::newFileAppearsOnlyWhenComplete()
{
    Environment env;
    TestTree source({u"big.bin#3000000"_s});
    TestTree target;
    CFwInfo sheet = MakeSheet(OP_UPDATE, TREE, source.Root(), target.Root());
    RecordingWindow window(sheet);
    QStringList seenMidway;
    window.m_onProgress = [&](RecordingWindow &, const RecordingWindow::ProgressCall &call) {
        if (call.done > 0 && call.done < call.total && seenMidway.isEmpty())
            seenMidway = target.List();
    };
    FwSettings().m_nBufferSize = 1024; // KB: several blocks, so the copy is seen midway
    RunDriver(window);

    QCOMPARE(seenMidway.size(), 1);
    QVERIFY(seenMidway.first().startsWith(u".~tmp"));
    QCOMPARE(target.List(), QStringList{u"big.bin"_s});
    QCOMPARE(target.Read(u"big.bin"_s), TestTree::Pattern(3000000));
}

// A file that appears under the name after the target was listed is not overwritten behind
// the user's back: the question about replacing it comes as for any existing file.
void tst_RunnerSafety::nameTakenDuringTheCopyIsNotReplaced()
{
    Environment env;
    TestTree source({u"a.txt=ours"_s});
    TestTree target;
    CFwInfo sheet = MakeSheet(OP_UPDATE, TREE, source.Root(), target.Root());
    RecordingWindow window(sheet);
    window.m_onItem = [&](RecordingWindow &, const QString &) { target.MakeFile(u"a.txt"_s, "theirs"); };
    env.m_prompt.Queue(IDNO);
    RunDriver(window);

    QCOMPARE(env.m_prompt.m_calls.size(), 1);
    QCOMPARE(env.m_prompt.m_calls[0].message, u"'%1' already exists. Replace it?"_s.arg(target.Path(u"a.txt"_s)));
    QCOMPARE(target.List(), QStringList{u"a.txt"_s});
    QCOMPARE(target.Read(u"a.txt"_s), "theirs");
}

// A target file system that fills up in the middle of a copy: the old file stays as it was,
// a new one is not there at all, and no temporary file is left behind.
void tst_RunnerSafety::fullDiskKeepsTheOldFile()
{
    Environment env;
    TestTree source;
    Build(source, {u"big.bin#2000000@+10"_s, u"new.bin#2000000"_s});
    TestTree holder;
    const QString target = holder.Path(u"small"_s);
    holder.MakeDir(u"small"_s);
    if (QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=1m"_s, u"tmpfs"_s, target}) != 0)
        QSKIP("a small file system cannot be mounted here (needs root)");
    const auto unmount = qScopeGuard([&] { QProcess::execute(u"umount"_s, {target}); });
    QFile old(target + u"/big.bin"_s);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old content") == 11 && old.flush());
    QVERIFY(old.setFileTime(QDateTime::fromSecsSinceEpoch(T0), QFileDevice::FileModificationTime));
    old.close();

    CFwInfo sheet = MakeSheet(OP_UPDATE, TREE | OPT_IGNORE_ERROR, source.Root(), target);
    RecordingWindow window(sheet);
    RunDriver(window);

    QVERIFY(window.m_bRunError);
    QVERIFY(LogHas(window, u"big.bin  *** Error(112)"));
    QVERIFY(LogHas(window, u"new.bin  *** Error(112)"));
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"big.bin"_s});
    QFile check(target + u"/big.bin"_s);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("old content"));
}

void tst_RunnerSafety::modesAreKept_data()
{
    QTest::addColumn<int>("op");
    QTest::newRow("copy") << int(OP_COPY);
    QTest::newRow("sync") << int(OP_SYNC);
    QTest::newRow("update") << int(OP_UPDATE);
}

void tst_RunnerSafety::modesAreKept()
{
    QFETCH(int, op);
    Environment env;
    TestTree source;
    Build(source, {u"private/only/sub/f.txt=F"_s, u"secret.txt=S"_s, u"ro/g.txt=G"_s});
    source.SetMode(u"private"_s, 0700);
    source.SetMode(u"private/only"_s, 0750);
    // Root reads any file; anyone else could not copy a file of mode 000 at all.
    const unsigned secretMode = ::geteuid() == 0 ? 0 : 0400;
    source.SetMode(u"secret.txt"_s, secretMode);
    source.SetMode(u"ro"_s, 0555);
    source.SetTimes(u"private/only"_s, T0 - 5000);
    const auto writable = qScopeGuard([&] { source.SetMode(u"ro"_s, 0755); });
    TestTree target;

    CFwInfo sheet = MakeSheet(op, TREE, source.Root(), target.Root());
    RecordingWindow window(sheet);
    RunDriver(window);
    const auto targetWritable = qScopeGuard([&] { target.SetMode(u"ro"_s, 0755); });

    QVERIFY(!window.m_bRunError);
    QCOMPARE(target.Mode(u"private"_s), 0700u);
    QCOMPARE(target.Mode(u"private/only"_s), 0750u);
    QCOMPARE(target.Mode(u"secret.txt"_s), secretMode);
    QCOMPARE(target.Mode(u"ro"_s), 0555u);
    QCOMPARE(target.Read(u"ro/g.txt"_s), "G");
    QCOMPARE(target.MTimeNs(u"private/only"_s), source.MTimeNs(u"private/only"_s));

    // An Update afterwards finds everything in place, a read-only folder included.
    CFwInfo update = MakeSheet(OP_UPDATE, TREE, source.Root(), target.Root());
    RecordingWindow second(update);
    RunDriver(second);
    QVERIFY(!second.m_bRunError);
    QCOMPARE(target.Mode(u"ro"_s), 0555u);
}

void tst_RunnerSafety::deepTreeBeyondPathLimit()
{
    Environment env;
    TestTree source;
    TestTree target;
    const QByteArray name = "a-rather-long-folder-name-x";
    constexpr int depth = 200; // about 5,600 bytes of path, beyond PATH_MAX
    const auto cleanUp = qScopeGuard([&] {
        RemoveDeep(source.Path(u"d"_s));
        RemoveDeep(target.Path(u"d"_s));
    });
    source.MakeDir(u"d"_s);
    QVERIFY(MakeChain(source.Path(u"d"_s), depth, name, "bottom"));

    CFwInfo copy = MakeSheet(OP_COPY, TREE, source.Root(), target.Root());
    RecordingWindow window(copy);
    RunDriver(window);
    QVERIFY(!window.m_bRunError);
    QCOMPARE(ReadChainLeaf(target.Path(u"d"_s), depth, name), "bottom");

    CFwInfo remove = MakeSheet(OP_DELETE, TREE, target.Root(), QString());
    RecordingWindow deleting(remove);
    RunDriver(deleting);
    QVERIFY(!deleting.m_bRunError);
    QCOMPARE(target.List(), QStringList());
}

REGISTER_TEST(tst_RunnerSafety)
#include "tst_RunnerSafety.moc"
