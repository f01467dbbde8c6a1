// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/ProfileStore.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/RunWindowBase.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Keeps what the base hands to a front end.
class RecordingRunWindow : public CRunWindowBase
{
public:
    // Display calls are dropped. Only the calculating and log-open states are kept, because the
    // base's AppendLine depends on calculating.
    void SetItemText(const QString &) override {}
    void SetFolderText(const QString &, const QString &) override {}
    void SetProgress(quint64, quint64, quint32, quint32) override {}
    void SetCalculating(bool on) override { m_bCalculating = on; }
    void ShowLog(bool show) override { m_bLogOpen = show; }
    void BeginProgress(bool) override {}
    void EndProgress() override {}
    void SetFinished() override {}
    void RequestClose() override {}

    // m_lines holds each line passed to OnLineAppended, in order, which is what a front end would
    // show.
    QStringList m_lines;
    // m_nCleared counts calls to OnLogCleared. WriteHeader is expected to make exactly one.
    int m_nCleared = 0;

protected:
    void OnLineAppended(const QString &line) override { m_lines.append(line); }
    void OnLogCleared() override { ++m_nCleared; }
};

const QByteArray CRLF = "\r\n";
const QByteArray LF = "\n";

// An old entry as an earlier run wrote it, with the line ends of its time.
QByteArray OldEntry(int number, const QByteArray &eol = CRLF)
{
    // Each entry has a start marker, the header, one numbered body line, an end marker and a blank
    // line, so entries differ only by their number.
    return QByteArray(">>>>> 2024/01/0") + QByteArray::number(number) + " 10:00:00 [Copy old] Start" + eol
        + "Copy /a --> /b" + eol + "line " + QByteArray::number(number) + eol
        + "<<<<< 2024/01/0" + QByteArray::number(number) + " 10:00:05 [Copy old] End" + eol + eol;
}

QByteArray OldEntries(int first, int last, const QByteArray &eol = CRLF)
{
    QByteArray entries;
    for (int i = first; i <= last; ++i)
        entries += OldEntry(i, eol);
    return entries;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // The "<missing>" text makes a comparison fail visibly when the file is absent, instead of
    // matching an expected empty entry.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The run's log text arrives with CRLF; the file has LF only.
const QByteArray NEW_ENTRY = ">>>>> S [T] Start\nlog\n<<<<< E [T] End\n\n";

} // namespace

class tst_LogFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void keepsNewestRuns_data();
    void keepsNewestRuns();
    void textWrittenWhole();
    void unwritableLogLeftAlone_data();
    void unwritableLogLeftAlone();

    void appendLine_data();
    void appendLine();
    void headerLine_data();
    void headerLine();
    void runsWrittenBesideSettings();

private:
    QTemporaryDir m_config;
    QByteArray m_savedConfigHome;
    ScriptedPrompt m_prompt;
};

void tst_LogFile::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Point the configuration folder at the temporary folder, so the log path resolves inside it
    // under the k.velt subfolder.
    m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    // FW_LOG_ROOT is the reference that the source path in headerLine expands.
    qputenv("FW_LOG_ROOT", "/srv");
    QCOMPARE(GetProgramFilePath(u"ferrowlog.txt"_s), m_config.path() + u"/k.velt/ferrowlog.txt"_s);
}

void tst_LogFile::cleanupTestCase()
{
    // An empty saved value is unset rather than written back, so the variable is not left defined
    // as empty.
    if (m_savedConfigHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
    qunsetenv("FW_LOG_ROOT");
}

void tst_LogFile::init()
{
    m_prompt.m_calls.clear();
    InstallPromptHandler(&m_prompt);
}

void tst_LogFile::cleanup()
{
    InstallPromptHandler(nullptr);
}

void tst_LogFile::keepsNewestRuns_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<int>("saveLogHist");
    QTest::addColumn<QByteArray>("kept");

    // Old files were written with CRLF: their runs are found and kept, with LF.
    QTest::newRow("3 of five: two newest stay") << true << OldEntries(1, 5) << 3 << OldEntries(1, 2, LF);
    QTest::newRow("2 of five") << true << OldEntries(1, 5) << 2 << OldEntries(1, 1, LF);
    QTest::newRow("1: only the new run") << true << OldEntries(1, 5) << 1 << QByteArray();
    // A limit of zero or below behaves like 1 and keeps only the new run.
    QTest::newRow("0: only the new run") << true << OldEntries(1, 5) << 0 << QByteArray();
    QTest::newRow("negative: only the new run") << true << OldEntries(1, 5) << -1 << QByteArray();
    QTest::newRow("exactly the limit") << true << OldEntries(1, 3) << 3 << OldEntries(1, 2, LF);
    QTest::newRow("one fewer than the limit") << true << OldEntries(1, 2) << 3 << OldEntries(1, 2, LF);
    QTest::newRow("far fewer than the limit") << true << OldEntries(1, 3) << 10 << OldEntries(1, 3, LF);
    QTest::newRow("LF file, 3 of five") << true << OldEntries(1, 5, LF) << 3 << OldEntries(1, 2, LF);
    // Entries ending in LF and in CRLF are both found in one file, so a limit of 4 keeps three old
    // entries.
    QTest::newRow("LF and CRLF runs mixed")
        << true << OldEntries(1, 1, LF) + OldEntries(2, 5) << 4 << OldEntries(1, 3, LF);
    // Text with no entry markers is kept, and only its line ends change to LF.
    QTest::newRow("text without entries") << true << QByteArray("notes\r\n") << 3 << QByteArray("notes\n");
    QTest::newRow("shorter than a marker") << true << QByteArray(">>") << 3 << QByteArray(">>");
    QTest::newRow("empty file") << true << QByteArray() << 3 << QByteArray();
    // When the file does not exist yet, it is created holding only the new run.
    QTest::newRow("no file yet") << false << QByteArray() << 3 << QByteArray();
}

void tst_LogFile::keepsNewestRuns()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, old);
    QFETCH(int, saveLogHist);
    QFETCH(QByteArray, kept);
    TestTree tree;
    QVERIFY(tree.IsValid());
    if (exists)
        tree.MakeFile(u"ferrowlog.txt"_s, old);

    // The log text is passed with CRLF, and NEW_ENTRY shows it stored with LF.
    QVERIFY(WriteRunToLogFile(tree.Path(u"ferrowlog.txt"_s), u"S"_s, u"E"_s, u"T"_s, u"log\r\n"_s, saveLogHist));
    const QByteArray written = tree.Read(u"ferrowlog.txt"_s);
    QCOMPARE(written, NEW_ENTRY + kept);
    // No carriage return survives anywhere in the file, whether from the old part or the new run.
    QVERIFY(!written.contains('\r'));
    // The temporary file of the replacement is gone.
    QCOMPARE(tree.List(), QStringList{u"ferrowlog.txt"_s});
}

void tst_LogFile::textWrittenWhole()
{
    TestTree tree;
    QVERIFY(tree.IsValid());
    // An older entry in another encoding is kept byte for byte, not re-encoded; only its line
    // ends become LF.
    const QByteArray legacy = ">>>>> old [Copy \x93\xfa\x96\x7b] Start\r\n\x83\x74\x83\x40\r\n<<<<< old End\r\n\r\n";
    const QByteArray legacyKept = ">>>>> old [Copy \x93\xfa\x96\x7b] Start\n\x83\x74\x83\x40\n<<<<< old End\n\n";
    tree.MakeFile(u"ferrowlog.txt"_s, legacy);

    QVERIFY(WriteRunToLogFile(tree.Path(u"ferrowlog.txt"_s), u"S"_s, u"E"_s, u"Copy 日本"_s,
                              u"ファイル.txt\r\n"_s, 10));
    // These are the bytes expected in the file for the label and line text passed above.
    const QByteArray nihon = "\xe6\x97\xa5\xe6\x9c\xac";
    const QByteArray file = "\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab.txt";
    // The new run comes first, followed by the legacy entry with only its line ends changed.
    QCOMPARE(tree.Read(u"ferrowlog.txt"_s),
             ">>>>> S [Copy " + nihon + "] Start\n" + file + "\n<<<<< E [Copy " + nihon + "] End\n\n" + legacyKept);
}

void tst_LogFile::unwritableLogLeftAlone_data()
{
    QTest::addColumn<QString>("relPath");
    // The rows cover a parent that is a file, a parent that does not exist, a target that is a
    // folder, and a read-only file.
    QTest::newRow("below a file") << u"plain/ferrowlog.txt"_s;
    QTest::newRow("missing folder") << u"missing/ferrowlog.txt"_s;
    QTest::newRow("a folder") << u"folder"_s;
    QTest::newRow("read-only log") << u"readonly.txt"_s;
}

void tst_LogFile::unwritableLogLeftAlone()
{
    QFETCH(QString, relPath);
    TestTree tree({u"plain=text"_s, u"folder/"_s});
    QVERIFY(tree.IsValid());
    tree.MakeFile(u"readonly.txt"_s, OldEntry(1));
    tree.SetMode(u"readonly.txt"_s, 0444);

    // A failed write returns false and leaves the tree as it was: no new or temporary file, and
    // the existing files unchanged.
    QVERIFY(!WriteRunToLogFile(tree.Path(relPath), u"S"_s, u"E"_s, u"T"_s, u"log\r\n"_s, 10));
    QCOMPARE(tree.List(), (QStringList{u"folder"_s, u"plain"_s, u"readonly.txt"_s}));
    QVERIFY(tree.List(u"folder"_s).isEmpty());
    QCOMPARE(tree.Read(u"plain"_s), QByteArray("text"));
    QCOMPARE(tree.Read(u"readonly.txt"_s), OldEntry(1));
}

void tst_LogFile::appendLine_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("keepLog");
    QTest::addColumn<bool>("calculating");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QStringList>("shown");

    // In the log each line ends in exactly one CRLF: "b\r\n" keeps its own, "c\n" gains one after
    // its LF, and an empty line becomes CRLF. The shown lines lose a trailing CRLF but keep a lone
    // LF.
    const QStringList lines{u"a"_s, u"b\r\n"_s, u"c\n"_s, QString(), u"\r\n"_s};
    const QStringList shown{u"a"_s, u"b"_s, u"c\n"_s, QString(), QString()};
    QTest::newRow("kept") << lines << true << false << u"a\r\nb\r\nc\n\r\n\r\n\r\n"_s << shown;
    // Without m_bKeepLog the lines are still shown, but the log text stays empty.
    QTest::newRow("not kept") << lines << false << false << QString() << shown;
    // While calculating, neither the log nor the display receives anything.
    QTest::newRow("while calculating") << lines << true << true << QString() << QStringList();
}

void tst_LogFile::appendLine()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, keepLog);
    QFETCH(bool, calculating);
    QFETCH(QString, log);
    QFETCH(QStringList, shown);
    RecordingRunWindow window;
    window.m_bKeepLog = keepLog;
    window.SetCalculating(calculating);

    for (const QString &line : std::as_const(lines))
        window.AppendLine(line);
    QCOMPARE(window.LogText(), log);
    QCOMPARE(window.m_lines, shown);
}

void tst_LogFile::headerLine_data()
{
    QTest::addColumn<int>("opMode");
    QTest::addColumn<QString>("header");
    // The source expands FW_LOG_ROOT to /srv, and each doubled percent sign in the target
    // collapses, so "%%%%x" becomes "%%x".
    QTest::newRow("Copy") << int(OP_COPY) << u"Copy /srv/src --> /dst/%%x"_s;
    QTest::newRow("Sync") << int(OP_SYNC) << u"Sync /srv/src --> /dst/%%x"_s;
    QTest::newRow("Compare") << int(OP_COMPARE) << u"Compare /srv/src <-> /dst/%%x"_s;
    // Without a target the target field is not expanded, so its undefined name stays silent.
    QTest::newRow("Delete") << int(OP_DELETE) << u"Delete /srv/src"_s;
    QTest::newRow("Find") << int(OP_FIND) << u"Find /srv/src"_s;
}

void tst_LogFile::headerLine()
{
    QFETCH(int, opMode);
    QFETCH(QString, header);
    CFwInfo sheet;
    sheet.m_nOpMode = opMode;
    sheet.m_strSrcPath = u"%FW_LOG_ROOT%/src"_s;
    // For Delete and Find the target is an undefined reference. No prompt is expected because the
    // header does not expand it.
    sheet.m_strDstPath = opMode == OP_DELETE || opMode == OP_FIND ? u"%FW_LOG_UNDEFINED%"_s : u"/dst/%%%%x"_s;
    RecordingRunWindow window;
    window.m_pInfo = &sheet;
    // This earlier line shows that WriteHeader clears the log, leaving only the header and one
    // recorded clear.
    window.AppendLine(u"left from before"_s);

    const QDateTime before = QDateTime::currentDateTime();
    window.WriteHeader();
    QCOMPARE(window.LogText(), header + u"\r\n"_s);
    QCOMPARE(window.m_nCleared, 1);
    QCOMPARE(window.m_lines.constLast(), header);
    // The start time is taken inside WriteHeader, so it must fall between the two clock readings
    // around the call.
    QVERIFY(window.StartTime() >= before && window.StartTime() <= QDateTime::currentDateTime());
    QVERIFY(m_prompt.m_calls.isEmpty());
}

void tst_LogFile::runsWrittenBesideSettings()
{
    const QString path = m_config.path() + u"/k.velt/ferrowlog.txt"_s;
    const quint32 savedHist = FwSettings().m_nSaveLogHist;
    // FwSettings() is one shared record, so the limit of 2 changed here is put back by the guard
    // even when a QCOMPARE returns early.
    FwSettings().m_nSaveLogHist = 2;
    CFwInfo sheet;
    sheet.m_nOpMode = OP_COPY;
    sheet.m_strLabel = u"nightly"_s;
    sheet.m_strSrcPath = u"/a"_s;
    sheet.m_strDstPath = u"/b"_s;

    const auto restore = qScopeGuard([savedHist] { FwSettings().m_nSaveLogHist = savedHist; });

    QList<QByteArray> entries;
    for (int run = 1; run <= 3; ++run) {
        RecordingRunWindow window;
        window.m_pInfo = &sheet;
        window.WriteHeader();
        window.AppendLine(u"run %1"_s.arg(run));
        // Stamp the end time before writing, so the end marker carries it.
        window.StampEndTime();
        // The settings folder does not exist before the first run.
        window.WriteLogFile();

        // The expected entry is built from the window's own start and end times, formatted the
        // same way as the file's.
        entries.append(">>>>> " + FormatDateTime(window.StartTime()).toUtf8() + " [Copy nightly] Start\n"
                       + "Copy /a --> /b\nrun " + QByteArray::number(run) + "\n"
                       + "<<<<< " + FormatDateTime(window.EndTime()).toUtf8() + " [Copy nightly] End\n\n");
        // Two runs kept: this one and the one before.
        const QByteArray expected = entries.constLast() + (run > 1 ? entries[run - 2] : QByteArray());
        QCOMPARE(ReadAll(path), expected);
    }
}

REGISTER_TEST(tst_LogFile)
#include "tst_LogFile.moc"
