// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's start: the real program without a display, and the folder a command line opens.
#include "scanlet/shell/MainFrame.h"
#include "scanlet/shell/ScanletApp.h"
#include "scanlet/shell/StartUp.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

// Sets up the environment in initTestCase so that the real binary and CScanletApp keep their
// settings in a temporary folder.
class tst_StartUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void withoutDisplay_data();
    void withoutDisplay();
    void startFolderFromArgument_data();
    void startFolderFromArgument();
    void opensTheFolderGiven_data();
    void opensTheFolderGiven();

private:
    QTemporaryDir m_config; // the settings store's place is fixed at its first use
    // Trailing slashes mark folders. The name with brackets and a semicolon tests that URIs are
    // escaped and decoded correctly.
    TestTree m_tree{{u"docs/sub/"_s, u"docs/a.txt=alpha"_s, u"my [x];y/"_s}};
};

// The environment is changed here, before anything has used the settings store. As the comment on
// m_config notes, the store's location is fixed at its first use.
void tst_StartUp::initTestCase()
{
    QVERIFY(m_config.isValid() && m_tree.IsValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    qputenv("SCANLET_INSTANCE_NAME", QFile::encodeName(m_config.filePath(u"scanlet"_s)));
}

void tst_StartUp::withoutDisplay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // a piece of standard output; empty: none at all
    QTest::addColumn<QString>("err"); // a piece of standard error; empty: none at all
    // Help and version succeed without a display, printing to standard output and nothing to
    // standard error. The other rows must exit with 1 and explain why on standard error.
    QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << u"Usage: scanlet"_s << QString();
    QTest::newRow("-h") << QStringList{u"-h"_s} << 0 << u"Usage: scanlet"_s << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << 0 << u"scanlet 0."_s << QString();
    QTest::newRow("-V") << QStringList{u"-V"_s} << 0 << u"scanlet 0."_s << QString();
    QTest::newRow("no arguments") << QStringList() << 1 << QString() << u"scanlet: needs a display"_s;
    QTest::newRow("a folder") << QStringList{u"/tmp"_s} << 1 << QString() << u"scanlet: needs a display"_s;
}

// Qt itself would abort with 134 and a hint to reinstall; the program must say what is missing.
void tst_StartUp::withoutDisplay()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The display variables and any forced platform are removed, so the child process starts with
    // no display to use.
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(SCANLET_BINARY), args);
    // A 30-second limit turns a hang into a failure instead of a stalled test run.
    QVERIFY(process.waitForFinished(30000));
    // Checking for NormalExit separates a crash or abort from an exit code.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);
    const QByteArray stdOut = process.readAllStandardOutput();
    const QByteArray stdErr = process.readAllStandardError();
    // An empty column requires an empty stream; otherwise the stream must start with the text. On
    // failure, the stream is printed.
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out.toUtf8()), stdOut.constData());
    QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.startsWith(err.toUtf8()), stdErr.constData());
}

void tst_StartUp::startFolderFromArgument_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("folder"); // below the tree
    // The base passed to StartFolderFromArgument is "docs", so the relative "sub" becomes docs/sub
    // and the missing "gone/away" becomes docs/gone/away.
    QTest::newRow("folder") << m_tree.Path(u"docs/sub/"_s) << u"docs/sub"_s;
    QTest::newRow("relative") << u"sub"_s << u"docs/sub"_s;
    // For a file, by path or by URI, the result is the file's folder.
    QTest::newRow("a file opens its folder") << m_tree.Path(u"docs/a.txt"_s) << u"docs"_s;
    QTest::newRow("URI") << QUrl::fromLocalFile(m_tree.Path(u"my [x];y"_s)).toString(QUrl::FullyEncoded)
                         << u"my [x];y"_s;
    QTest::newRow("URI of a file") << QUrl::fromLocalFile(m_tree.Path(u"docs/a.txt"_s)).toString() << u"docs"_s;
    // Not there (yet): the tree reports it when it opens.
    QTest::newRow("missing") << u"gone/away"_s << u"docs/gone/away"_s;
}

void tst_StartUp::startFolderFromArgument()
{
    QFETCH(QString, argument);
    QFETCH(QString, folder);
    QCOMPARE(StartFolderFromArgument(argument, m_tree.Path(u"docs"_s)), m_tree.Path(folder));
}

void tst_StartUp::opensTheFolderGiven_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("folder");
    QTest::newRow("path") << QStringList{m_tree.Path(u"docs/sub"_s)} << u"docs/sub"_s;
    QTest::newRow("URI") << QStringList{QUrl::fromLocalFile(m_tree.Path(u"my [x];y"_s)).toString(QUrl::FullyEncoded)}
                         << u"my [x];y"_s;
    // "-root:" decides the folder even when it comes after a plain path.
    QTest::newRow("-root: wins") << QStringList{m_tree.Path(u"docs"_s), u"-root:"_s + m_tree.Path(u"docs/sub"_s)}
                                 << u"docs/sub"_s;
}

// Starts the whole application with the row's arguments and polls for up to 15 seconds until the
// frame shows the expected folder. The frame is then closed and the instance is shut down before
// the next row.
void tst_StartUp::opensTheFolderGiven()
{
    QFETCH(QStringList, args);
    QFETCH(QString, folder);
    CScanletApp app;
    QVERIFY(app.InitInstance(args));
    QTRY_COMPARE_WITH_TIMEOUT(app.Frame()->CurrentFolder(), m_tree.Path(folder), 15000);
    app.Frame()->close();
    app.ExitInstance(0);
}

REGISTER_TEST(tst_StartUp)
#include "tst_StartUp.moc"
