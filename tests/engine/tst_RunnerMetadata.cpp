// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/RunDriver.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/TestRegistry.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace RunnerTest;

namespace {

// What a tool prints about path, with the path itself taken out so source and copy compare.
QString Tool(const QString &program, const QStringList &arguments, const QString &path)
{
    // The path goes last, after the given options; a run that times out after 30 s or exits
    // nonzero yields a marker holding the tool's stderr, so a mismatch shows why.
    QProcess process;
    process.start(program, arguments + QStringList{path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return u"<"_s + program + u" failed: "_s + QString::fromLocal8Bit(process.readAllStandardError()) + u'>';
    return QString::fromLocal8Bit(process.readAllStandardOutput()).replace(path, u"<path>"_s);
}

bool Run(const QString &program, const QStringList &arguments)
{
    // Only a clean exit with status 0 counts; Qt returns a negative code when the program cannot
    // start or crashes.
    return QProcess::execute(program, arguments) == 0;
}

qint64 AllocatedBytes(const QString &path)
{
    struct stat st;
    // lstat measures a link itself rather than what it points at; st_blocks counts 512-byte units
    // whatever the block size, so 16 blocks give 8192 bytes, and -1 means the entry could not be
    // read.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

} // namespace

// A backup keeps what stat, getfattr and getfacl show of each entry, and the holes of a file.
class tst_RunnerMetadata : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void keptAsTheSourceShowsIt_data();
    void keptAsTheSourceShowsIt();

private:
    // Set once by initTestCase, which QtTest runs before any row; false makes every row skip.
    bool m_bTools = false;
};

void tst_RunnerMetadata::initTestCase()
{
    m_bTools = !QStandardPaths::findExecutable(u"getfattr"_s).isEmpty()
        && !QStandardPaths::findExecutable(u"setfacl"_s).isEmpty();
}

void tst_RunnerMetadata::keptAsTheSourceShowsIt_data()
{
    QTest::addColumn<int>("op");
    QTest::newRow("update") << int(OP_UPDATE);
    QTest::newRow("copy") << int(OP_COPY);
    QTest::newRow("sync") << int(OP_SYNC);
}

void tst_RunnerMetadata::keptAsTheSourceShowsIt()
{
    QFETCH(int, op);
    if (!m_bTools)
        QSKIP("getfattr and setfacl are not installed (scripts/install-deps.sh installs them)");
    Environment env;
    TestTree source;
    Build(source, {u"tagged.txt=T"_s, u"shared.txt=S"_s, u"team/plan.txt=P"_s, u"team/sub/x=X"_s});
    // 64 MiB with 8 KiB of data in the middle.
    {
        const int fd = ::open(QFile::encodeName(source.Path(u"disk.img"_s)).constData(), O_WRONLY | O_CREAT, 0640);
        QVERIFY(fd >= 0);
        const QByteArray data(8192, 'd');
        // The data lands at 32 << 20 = 33,554,432 bytes, leaving a 32 MiB hole before it; the
        // ftruncate to 64 << 20 = 67,108,864 adds a trailing hole of the same size.
        QCOMPARE(::pwrite(fd, data.constData(), size_t(data.size()), 32 << 20), ssize_t(data.size()));
        QCOMPARE(::ftruncate(fd, 64 << 20), 0);
        ::close(fd);
    }
    QVERIFY(Run(u"setfattr"_s, {u"-n"_s, u"user.comment"_s, u"-v"_s, u"kept"_s, source.Path(u"tagged.txt"_s)}));
    QVERIFY(Run(u"setfacl"_s, {u"-m"_s, u"u:nobody:r"_s, source.Path(u"shared.txt"_s)}));
    // team gets both an access and a default ACL, so the getfacl comparison covers default entries
    // too.
    QVERIFY(Run(u"setfacl"_s, {u"-m"_s, u"u:nobody:rx,d:u:nobody:rx"_s, source.Path(u"team"_s)}));
    source.SetMode(u"team/sub"_s, 0710);
    // Files the run writes into team and team/sub would move these times, so a matching %Y below
    // shows the folders' times are set after their contents.
    source.SetTimes(u"team/sub"_s, T0 - 86400);
    source.SetTimes(u"team"_s, T0 - 3600);
    TestTree target;

    CFwInfo sheet = MakeSheet(op, OPT_SUBDIRS | OPT_HIDDEN, source.Root(), target.Root());
    RecordingWindow window(sheet);
    RunDriver(window);
    // On a run error, the recorded log lines become the failure message.
    QVERIFY2(!window.m_bRunError, qPrintable(window.m_lines.join(u'\n')));

    const QStringList entries{u"tagged.txt"_s, u"shared.txt"_s, u"team"_s, u"team/plan.txt"_s, u"team/sub"_s,
                              u"disk.img"_s};
    // Owner and group by number: a copy by another user keeps only what it may.
    const QString statFormat = ::geteuid() == 0 ? u"%a %u %g %s %Y"_s : u"%a %s %Y"_s;
    for (const QString &rel : entries) {
        const QString from = source.Path(rel);
        const QString to = target.Path(rel);
        QCOMPARE(Tool(u"stat"_s, {u"-c"_s, statFormat}, to), Tool(u"stat"_s, {u"-c"_s, statFormat}, from));
        // Only the user namespace is dumped, with values; --absolute-names keeps the leading slash
        // without a warning on stderr.
        QCOMPARE(Tool(u"getfattr"_s, {u"-d"_s, u"-m"_s, u"^user\\."_s, u"--absolute-names"_s}, to),
                 Tool(u"getfattr"_s, {u"-d"_s, u"-m"_s, u"^user\\."_s, u"--absolute-names"_s}, from));
        // --omit-header drops the file, owner and group comment lines, and --numeric prints ids
        // rather than names.
        QCOMPARE(Tool(u"getfacl"_s, {u"--omit-header"_s, u"--absolute-names"_s, u"--numeric"_s}, to),
                 Tool(u"getfacl"_s, {u"--omit-header"_s, u"--absolute-names"_s, u"--numeric"_s}, from));
    }
    QCOMPARE(target.Read(u"disk.img"_s).mid(32 << 20, 8192), QByteArray(8192, 'd'));
    // A copy that wrote every byte would allocate about 64 MiB; under 1 MiB means the holes stayed
    // holes. The message gives the real figure.
    QVERIFY2(AllocatedBytes(target.Path(u"disk.img"_s)) < (1 << 20),
             qPrintable(QString::number(AllocatedBytes(target.Path(u"disk.img"_s)))));
}

REGISTER_TEST(tst_RunnerMetadata)
#include "tst_RunnerMetadata.moc"
