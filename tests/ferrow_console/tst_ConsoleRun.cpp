// SPDX-License-Identifier: GPL-3.0-or-later
// The ferrow program as a user runs it from a terminal without a display: a store written in
// its own format, real folders, the real binary.
#include "common/platform/ProfileStore.h"
#include "ferrow/engine/FwInfo.h"
#include "tests/support/TestLocale.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <QDir>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A file of size bytes that are all written (no holes).
bool WriteDense(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(1 << 20, 'x');
    for (qint64 done = 0; done < size; done += block.size()) {
        if (file.write(block.constData(), qMin<qint64>(block.size(), size - done)) < 0)
            return false;
    }
    return true;
}

struct SheetValues {
    QString label;
    QString src;
    QString dst;
    int opMode = OP_UPDATE;
    quint32 options = OPT_SUBDIRS | OPT_HIDDEN;
};

// Every value of the store file, read as plain ini independent of the program.
QMap<QString, QVariant> StoreSnapshot(const QString &path)
{
    QSettings file(path, QSettings::IniFormat);
    QMap<QString, QVariant> values;
    for (const QString &key : file.allKeys())
        values.insert(key, file.value(key));
    return values;
}

quint64 FileTimeFromParts(int low, int high)
{
    return (quint64(quint32(high)) << 32) | quint32(low);
}

QDateTime DateTimeFromFileTime(quint64 ft)
{
    constexpr qint64 EPOCH_DIFFERENCE_MS = 11644473600LL * 1000;
    return QDateTime::fromMSecsSinceEpoch(qint64(ft / 10000) - EPOCH_DIFFERENCE_MS, Qt::UTC);
}

QStringList Lines(const QByteArray &output)
{
    return QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class tst_ConsoleRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void runsSheetAndStoresOnlyItsRunRecord();
    void exitStatus_data();
    void exitStatus();
    void readOnlyTargetIsNotReplacedWithoutConsent();
    void stopSignalEndsTheRunCleanly_data();
    void stopSignalEndsTheRunCleanly();
    void killedRunLeavesNothingTrusted();
    void storeThatIsNoFileIsRefused();
    void syncFromEmptySourceKeepsTheMirror();
    void messagesFollowTheLocale_data();
    void messagesFollowTheLocale();

private:
    void WriteStore(const QList<SheetValues> &sheets, const QMap<QString, int> &settings = {});
    void Start(QProcess &process, const QStringList &arguments);
    int RunFerrow(const QStringList &arguments, QByteArray *out = nullptr, QByteArray *err = nullptr);
    QString StorePath() const { return m_config.path() + u"/k.velt/Ferrow.conf"_s; }
    QString LogPath() const { return m_config.path() + u"/k.velt/ferrowlog.txt"_s; }

    // One settings folder for the whole process: the store's location is fixed at its first use.
    QTemporaryDir m_config;
    // The folder the program is started in: a relative root would mean this one.
    QTemporaryDir m_work;
    // The program's locale: the Parts' texts unless a test asks for another.
    QString m_strLang = u"ja_JP.UTF-8"_s;
};

void tst_ConsoleRun::initTestCase()
{
    QVERIFY(m_config.isValid());
    QVERIFY(m_work.isValid());
    QVERIFY(QFile::exists(QStringLiteral(FERROW_BINARY)));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void tst_ConsoleRun::init()
{
    QFile::remove(StorePath());
    QFile::remove(LogPath());
    m_strLang = u"ja_JP.UTF-8"_s;
}

void tst_ConsoleRun::WriteStore(const QList<SheetValues> &sheets, const QMap<QString, int> &settings)
{
    std::unique_ptr<CSettingsProfileStore> store = CSettingsProfileStore::OpenUserStore();
    QCOMPARE(store->FileName(), StorePath());
    store->WriteInt(u"Settings"_s, u"SheetCount"_s, int(sheets.size()));
    for (auto it = settings.begin(); it != settings.end(); ++it)
        store->WriteInt(u"Settings"_s, it.key(), it.value());
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QString section = u"Sheet"_s + QString::number(i + 1);
        store->WriteString(section, u"Label"_s, sheets[i].label);
        store->WriteString(section, u"SrcPath"_s, sheets[i].src);
        store->WriteString(section, u"DstPath"_s, sheets[i].dst);
        store->WriteInt(section, u"OpMode"_s, sheets[i].opMode);
        store->WriteInt(section, u"Options"_s, int(sheets[i].options));
    }
    QVERIFY(store->Sync());
}

void tst_ConsoleRun::Start(QProcess &process, const QStringList &arguments)
{
    QProcessEnvironment environment = EnvironmentWithLanguage(m_strLang);
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.insert(u"XDG_CONFIG_HOME"_s, m_config.path());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_work.path());
    process.start(QStringLiteral(FERROW_BINARY), arguments);
    QVERIFY(process.waitForStarted());
}

int tst_ConsoleRun::RunFerrow(const QStringList &arguments, QByteArray *out, QByteArray *err)
{
    QProcess process;
    Start(process, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (out)
        *out = process.readAllStandardOutput();
    if (err)
        *err = process.readAllStandardError();
    return process.exitCode();
}

void tst_ConsoleRun::runsSheetAndStoresOnlyItsRunRecord()
{
    TestTree src({u"a.txt=alpha"_s, u"sub/b.bin#70000"_s, u"sub/deeper/c.txt=gamma"_s});
    TestTree dst;
    QVERIFY(src.IsValid() && dst.IsValid());
    WriteStore({{u"First"_s, src.Root(), dst.Root(), OP_FIND, OPT_SUBDIRS},
                {u"Mirror"_s, src.Root(), dst.Root()}},
               {{u"SaveLog"_s, 1}});
    const QMap<QString, QVariant> before = StoreSnapshot(StorePath());

    QByteArray out;
    QByteArray err;
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-1);
    QCOMPARE(RunFerrow({u"mirror"_s}, &out, &err), 0);
    const QDateTime end = QDateTime::currentDateTimeUtc().addSecs(1);

    QCOMPARE(dst.Read(u"a.txt"_s), QByteArray("alpha"));
    QCOMPARE(dst.Read(u"sub/b.bin"_s), TestTree::Pattern(70000));
    QCOMPARE(dst.Read(u"sub/deeper/c.txt"_s), QByteArray("gamma"));

    // Every line as the run wrote it: the header first, the summary last.
    const QStringList lines = Lines(out);
    QVERIFY2(lines.size() >= 2, out.constData());
    QCOMPARE(lines.first(), u"Update "_s + src.Root() + u" --> "_s + dst.Root());
    const QString summary = lines.last();
    QCOMPARE(summary, u"3 file(s), 68KB"_s); // 70,010 bytes
    QVERIFY2(out.contains("  a.txt\n") && out.contains("  c.txt\n"), out.constData());
    // Standard error is no terminal here: no progress line.
    QVERIFY2(!err.contains('\r'), err.constData());

    // Only Report, DateLow and DateHigh of the sheet that ran are new in the store.
    QMap<QString, QVariant> after = StoreSnapshot(StorePath());
    const QString report = after.take(u"Sheet2/Report"_s).toString();
    QVERIFY2(report.endsWith(u"  Update "_s + summary), qPrintable(report));
    const quint64 stamp = FileTimeFromParts(after.take(u"Sheet2/DateLow"_s).toInt(),
                                            after.take(u"Sheet2/DateHigh"_s).toInt());
    const QDateTime stamped = DateTimeFromFileTime(stamp);
    QVERIFY2(stamped >= start && stamped <= end, qPrintable(stamped.toString(Qt::ISODate)));
    QCOMPARE(after, before);

    // SaveLog: the log file beside the store holds the same lines.
    QFile log(LogPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    QVERIFY2(QString(logText).remove(u'\r').contains(lines.join(u'\n')), qPrintable(logText));
}

void tst_ConsoleRun::exitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output"); // a piece of standard output; empty: no output at all
    QTest::addColumn<QString>("note");   // a piece of standard error, if any is expected

    QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << u"Usage:"_s << QString();
    QTest::newRow("-h") << QStringList{u"-h"_s} << 0 << u"Usage:"_s << QString();
    QTest::newRow("-version") << QStringList{u"-VERSION"_s} << 0 << u"ferrow "_s << QString();
    QTest::newRow("-V") << QStringList{u"-V"_s} << 0 << u"ferrow "_s << QString();
    // A usage error stops before anything runs, even with a label that would.
    QTest::newRow("unknown switch")
        << QStringList{u"--frobnicate"_s, u"Broken"_s} << 2 << QString()
        << u"ferrow: unknown switch '--frobnicate'\nTry 'ferrow --help'"_s;
    QTest::newRow("unknown switch with --help") << QStringList{u"--help"_s, u"-x"_s} << 2 << QString()
                                                << u"unknown switch '-x'"_s;
    QTest::newRow("unknown label")
        << QStringList{u"-console"_s, u"Nowhere"_s} << 2 << QString() << u"ferrow: no sheet is labelled \"Nowhere\""_s;
    // The unknown one is named; the known one still runs and decides the status.
    QTest::newRow("unknown label beside a good one")
        << QStringList{u"Nowhere"_s, u"Good"_s} << 0 << u"Update"_s << u"no sheet is labelled \"Nowhere\""_s;
    QTest::newRow("no backup sheet") << QStringList{u"/backup"_s} << 2 << QString() << u"Backup mark"_s;
    // Without a display there is no window to open: a failure, said on standard error.
    QTest::newRow("no display, nothing to run") << QStringList() << 1 << QString() << u"needs a display"_s;
    QTest::newRow("general error skipped") << QStringList{u"Broken"_s} << 1 << u"Copy"_s << u"-> Skip"_s;
    // Refused before it began: no log at all, but a failure all the same.
    QTest::newRow("missing environment variable")
        << QStringList{u"Unset"_s} << 1 << QString() << u"\"Unset\" did not run"_s;
    // A run that fails on its own does not stop the queue; the status still tells.
    QTest::newRow("good run after failed ones")
        << QStringList{u"Unset"_s, u"Broken"_s, u"Good"_s} << 1 << u"Update"_s << u"-> Skip"_s;
    QTest::newRow("good run") << QStringList{u"good"_s} << 0 << u"Update"_s << QString();
    // Refused in the engine as in the main dialog; the next sheet still runs.
    QTest::newRow("same folder under another name")
        << QStringList{u"Same"_s, u"Good"_s} << 1 << u"Update"_s << u"ferrow: 送り側と受け側のパスが同じです。"_s;
    QTest::newRow("relative root") << QStringList{u"Here"_s} << 1 << QString() << u"ferrow: パスを入力してください。"_s;
    QTest::newRow("empty target") << QStringList{u"No target"_s} << 1 << QString() << u"ferrow: パスを入力してください。"_s;
}

void tst_ConsoleRun::exitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, note);

    TestTree src({u"a.txt=alpha"_s, u"blocker=I am a file"_s});
    TestTree dst;
    // "Broken" copies into a folder below a plain file: every copy fails.
    WriteStore({{u"Good"_s, src.Root(), dst.Root()},
                {u"Broken"_s, src.Root(), src.Path(u"blocker/inside"_s), OP_COPY, OPT_HIDDEN},
                {u"Unset"_s, u"%FERROW_TEST_NEVER_SET%/x"_s, dst.Root()},
                {u"Same"_s, src.Root(), src.Root() + u"/"_s, OP_MOVE, OPT_HIDDEN | OPT_IGNORE_ERROR},
                {u"Here"_s, u"."_s, QString(), OP_DELETE, OPT_HIDDEN | OPT_IGNORE_ERROR},
                {u"No target"_s, src.Root(), QString(), OP_SYNC, OPT_HIDDEN}});
    QFile kept(m_work.filePath(u"keep.txt"_s));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.close();
    QByteArray out;
    QByteArray err;
    QCOMPARE(RunFerrow(arguments, &out, &err), status);
    if (output.isEmpty())
        QVERIFY2(out.isEmpty(), out.constData());
    else
        QVERIFY2(out.contains(output.toUtf8()), out.constData());
    if (!note.isEmpty())
        QVERIFY2(err.contains(note.toUtf8()), err.constData());
    if (arguments.contains(u"Good"_s, Qt::CaseInsensitive))
        QCOMPARE(dst.Read(u"a.txt"_s), QByteArray("alpha"));
    QCOMPARE(src.Read(u"a.txt"_s), QByteArray("alpha"));
    QVERIFY(kept.exists());
}

void tst_ConsoleRun::readOnlyTargetIsNotReplacedWithoutConsent()
{
    TestTree src({u"keep.txt=new content"_s, u"plain.txt=new plain"_s});
    TestTree dst({u"keep.txt=old content"_s, u"plain.txt=old plain"_s});
    dst.SetMode(u"keep.txt"_s, 0444);
    WriteStore({{u"Copy all"_s, src.Root(), dst.Root(), OP_COPY, OPT_HIDDEN}});

    // Answered No on the user's behalf: the file stays, and the run did not do all its work.
    QByteArray err;
    QCOMPARE(RunFerrow({u"copy all"_s}, nullptr, &err), 1);
    QCOMPARE(dst.Read(u"keep.txt"_s), QByteArray("old content"));
    QCOMPARE(dst.Read(u"plain.txt"_s), QByteArray("new plain"));
    QVERIFY2(err.contains("keep.txt") && err.contains("-> No"), err.constData());
}

void tst_ConsoleRun::stopSignalEndsTheRunCleanly_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGQUIT") << int(SIGQUIT);
}

void tst_ConsoleRun::stopSignalEndsTheRunCleanly()
{
    QFETCH(int, signalNumber);
    // A 1 KB buffer makes each copy take a while. (Sparse files would not: holes are skipped.)
    constexpr int FILE_COUNT = 12;
    constexpr qint64 FILE_SIZE = 8LL << 20;
    TestTree src;
    TestTree dst;
    for (int i = 0; i < FILE_COUNT; ++i)
        QVERIFY(WriteDense(src.Path(u"f%1.bin"_s.arg(i, 2, 10, QChar(u'0'))), FILE_SIZE));
    WriteStore({{u"Big"_s, src.Root(), dst.Root()}}, {{u"BufferSize"_s, 1}});

    QProcess process;
    Start(process, {u"Big"_s});
    // Two files in place: the first is surely counted, so the run has something to report (its
    // output may come in batches, so the target tells).
    const auto twoCopied = [&] {
        const QStringList names = dst.List();
        return std::count_if(names.begin(), names.end(), [](const QString &name) { return !name.startsWith(u".~tmp"); }) >= 2;
    };
    QDeadlineTimer deadline(60000);
    while (!twoCopied() && !deadline.hasExpired())
        QThread::msleep(2);
    QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
    QByteArray out;
    QVERIFY(process.waitForFinished(60000));
    out += process.readAllStandardOutput();

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(Lines(out).last(), u"*** Canceled"_s);
    // Whatever was copied is complete; no half-written file under any name.
    const QStringList copied = dst.List();
    QVERIFY(copied.size() < FILE_COUNT);
    const QStringList sources = src.List();
    for (const QString &name : copied) {
        QVERIFY2(sources.contains(name), qPrintable(name));
        QCOMPARE(QFileInfo(dst.Path(name)).size(), FILE_SIZE);
    }
}

// A run killed outright leaves its temporary file, never a partial file under the target's
// name that a later Update would skip as up to date; that later run completes the copy and
// takes the leftover away.
void tst_ConsoleRun::killedRunLeavesNothingTrusted()
{
    constexpr qint64 FILE_SIZE = 64LL << 20;
    TestTree src;
    TestTree dst;
    QVERIFY(WriteDense(src.Path(u"big.bin"_s), FILE_SIZE));
    WriteStore({{u"Big"_s, src.Root(), dst.Root()}}, {{u"BufferSize"_s, 1}});

    QProcess process;
    Start(process, {u"Big"_s});
    QDeadlineTimer deadline(60000);
    while (dst.List().isEmpty() && !deadline.hasExpired())
        QThread::msleep(5);
    QCOMPARE(::kill(pid_t(process.processId()), SIGKILL), 0);
    QVERIFY(process.waitForFinished(60000));
    const QStringList left = dst.List();
    QCOMPARE(left.size(), 1);
    QVERIFY2(left.first().startsWith(u".~tmp"), qPrintable(left.first()));

    WriteStore({{u"Big"_s, src.Root(), dst.Root()}});
    QCOMPARE(RunFerrow({u"Big"_s}), 0);
    QCOMPARE(dst.List(), QStringList{u"big.bin"_s});
    QCOMPARE(QFileInfo(dst.Path(u"big.bin"_s)).size(), FILE_SIZE);
}

// A fifo where the store should be once hung the program: it is refused with a message, and
// left as it is.
void tst_ConsoleRun::storeThatIsNoFileIsRefused()
{
    QVERIFY(QDir().mkpath(QFileInfo(StorePath()).path()));
    const QByteArray encoded = QFile::encodeName(StorePath());
    QVERIFY(::mkfifo(encoded.constData(), 0600) == 0);

    QProcess process;
    Start(process, {u"Good"_s});
    if (!process.waitForFinished(15000)) {
        // A writer that closes at once gives the reader its end; then the program is stopped.
        ::close(::open(encoded.constData(), O_RDWR | O_NONBLOCK));
        process.kill();
        process.waitForFinished();
        QFAIL("the program blocked on the store");
    }
    const QByteArray err = process.readAllStandardError();
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(err.contains("is not a regular file"), err.constData());
    struct stat status;
    QVERIFY(::lstat(encoded.constData(), &status) == 0 && S_ISFIFO(status.st_mode));
}

// From cron, an unmounted disk is an empty folder: the mirror stays, and the script hears it.
void tst_ConsoleRun::syncFromEmptySourceKeepsTheMirror()
{
    TestTree src;
    TestTree dst({u"a.txt=A"_s, u"b/c.txt=C"_s});
    WriteStore({{u"Mirror"_s, src.Root(), dst.Root(), OP_SYNC}});
    QByteArray out;
    QByteArray err;
    QCOMPARE(RunFerrow({u"Mirror"_s}, &out, &err), 1);
    QCOMPARE(dst.List(), QStringList({u"a.txt"_s, u"b"_s}));
    QVERIFY2(err.contains("source folder is empty") && err.contains("-> No"), err.constData());
    QVERIFY2(out.contains("*** Nothing removed"), out.constData());
}

void tst_ConsoleRun::messagesFollowTheLocale_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("English") << u"en_US.UTF-8"_s << u"ferrow: Enter a path.\n"_s;
    QTest::newRow("Japanese") << u"ja_JP.UTF-8"_s << u"ferrow: パスを入力してください。\n"_s;
    QTest::newRow("another language is English") << u"de_DE.UTF-8"_s << u"ferrow: Enter a path.\n"_s;
}

// A refused sheet is told in the user's language; the report lines other programs read are
// the same in every language.
void tst_ConsoleRun::messagesFollowTheLocale()
{
    QFETCH(QString, lang);
    QFETCH(QString, refusal);
    TestTree src({u"a.txt=alpha"_s});
    TestTree dst;
    WriteStore({{u"Empty source"_s, QString(), dst.Root()}, {u"Good"_s, src.Root(), dst.Root()}});
    m_strLang = lang;
    QByteArray out;
    QByteArray err;
    QCOMPARE(RunFerrow({u"Empty source"_s, u"Good"_s}, &out, &err), 1);
    QVERIFY2(err.contains(refusal.toUtf8()), err.constData());
    QVERIFY2(out.contains("1 file(s), 1KB"), out.constData());
    QCOMPARE(dst.Read(u"a.txt"_s), QByteArray("alpha"));
}

REGISTER_TEST(tst_ConsoleRun)
#include "tst_ConsoleRun.moc"
