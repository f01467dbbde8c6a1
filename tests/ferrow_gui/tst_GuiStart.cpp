// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ipc/InstanceChannel.h"
#include "common/platform/ProfileStore.h"
#include "ferrow/app/CommandLine.h"
#include "ferrow/app/InstanceCommands.h"
#include "ferrow/engine/FwInfoCtrl.h"
#include "ferrow/gui/FerrowGuiApp.h"
#include "tests/engine/RecordingWindow.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <future>

using namespace Qt::StringLiterals;

namespace {

QString FerrowBinary()
{
    return QStringLiteral(FERROW_BINARY);
}

// The environment of a window start of the real binary: offscreen, with its own settings and
// its own instance name.
QProcessEnvironment StartEnvironment(const QString &config, const QString &runtime, const QString &name)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"DISPLAY"_s, u":99"_s); // only chooses the window path; offscreen draws
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.insert(u"XDG_CONFIG_HOME"_s, config);
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    environment.insert(u"FERROW_INSTANCE_NAME"_s, name);
    return environment;
}

} // namespace

class tst_GuiStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startPath_data();
    void startPath();
    void handOver_data();
    void handOver();
    void handOverWithoutServerFails();
    void secondStartHandsOver_data();
    void secondStartHandsOver();
    void secondProcessHandsOver_data();
    void secondProcessHandsOver();
    void labelStartTakesSecondStarts();
    void windowNeedsItsModule();
};

void tst_GuiStart::startPath_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("hasDisplay");
    QTest::addColumn<bool>("gui");
    QTest::newRow("display") << QStringList() << true << true;
    QTest::newRow("labels with display") << QStringList{u"Work"_s} << true << true;
    QTest::newRow("backup with display") << QStringList{u"-backup"_s} << true << true;
    QTest::newRow("no display") << QStringList() << false << false;
    QTest::newRow("console") << QStringList{u"-console"_s} << true << false;
    QTest::newRow("help") << QStringList{u"--help"_s} << true << false;
    QTest::newRow("version") << QStringList{u"/version"_s} << true << false;
}

void tst_GuiStart::startPath()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, hasDisplay);
    QFETCH(bool, gui);
    CFwCommandLineInfo commandLine;
    commandLine.ParseCommandLine(arguments);
    QCOMPARE(ChooseStartPath(commandLine, hasDisplay) == StartPath::Gui, gui);
}

void tst_GuiStart::handOver_data()
{
    QTest::addColumn<bool>("backup");
    QTest::addColumn<int>("expectedId");
    QTest::newRow("show") << false << ID_SHOW_MAIN;
    QTest::newRow("backup set") << true << ID_RUN_BACKUP_SET;
}

void tst_GuiStart::handOver()
{
    QFETCH(bool, backup);
    QFETCH(int, expectedId);
    QTemporaryDir dir;
    const QString name = dir.filePath(u"ferrow-test"_s);
    CInstanceServer server;
    QVERIFY(server.Listen(name));
    int received = 0;
    server.SetHandler({ID_SHOW_MAIN, ID_RUN_BACKUP_SET}, [&received](int nId) { received = nId; });

    // The client blocks while waiting for the acknowledgement, so it runs off this thread.
    std::future<bool> sent = std::async(std::launch::async,
                                        [backup, name] { return HandOverToRunningInstance(backup, name); });
    QTRY_VERIFY(sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    QVERIFY(sent.get());
    QTRY_COMPARE(received, expectedId);
}

void tst_GuiStart::handOverWithoutServerFails()
{
    QTemporaryDir dir;
    QVERIFY(!HandOverToRunningInstance(false, dir.filePath(u"nobody"_s)));
}

void tst_GuiStart::secondStartHandsOver_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("expectedId");
    QTest::newRow("plain") << QStringList() << ID_SHOW_MAIN;
    QTest::newRow("minimized") << QStringList{u"-minimized"_s} << ID_SHOW_MAIN;
    QTest::newRow("backup") << QStringList{u"-backup"_s} << ID_RUN_BACKUP_SET;
}

// The whole start-up of a second copy: it must reach the running one and end with status 0.
void tst_GuiStart::secondStartHandsOver()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, expectedId);
    QTemporaryDir dir;
    const QString name = dir.filePath(u"ferrow-test"_s);
    CInstanceServer server;
    QVERIFY(server.Listen(name));
    int received = 0;
    server.SetHandler({ID_SHOW_MAIN, ID_RUN_BACKUP_SET}, [&received](int nId) { received = nId; });

    const QByteArray oldName = qgetenv("FERROW_INSTANCE_NAME");
    qputenv("FERROW_INSTANCE_NAME", name.toLocal8Bit());
    std::future<int> status = std::async(std::launch::async,
                                         [arguments] { return CFerrowGuiApp().Run(arguments); });
    QTRY_VERIFY(status.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    qputenv("FERROW_INSTANCE_NAME", oldName);
    QCOMPARE(status.get(), 0);
    QTRY_COMPARE(received, expectedId);
}

void tst_GuiStart::secondProcessHandsOver_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("expectedId"); // 0: must not hand over
    QTest::addColumn<int>("status");
    QTest::newRow("no arguments") << QStringList() << ID_SHOW_MAIN << 0;
    QTest::newRow("minimized") << QStringList{u"--Minimized"_s} << ID_SHOW_MAIN << 0;
    QTest::newRow("-backup") << QStringList{u"-backup"_s} << ID_RUN_BACKUP_SET << 0;
    QTest::newRow("/BACKUP") << QStringList{u"/BACKUP"_s} << ID_RUN_BACKUP_SET << 0;
    // A label runs in the new process; this one matches no sheet of the empty store.
    QTest::newRow("label") << QStringList{u"Nowhere"_s} << 0 << 2;
}

// The real binary started as a user would while an instance runs: it must reach the running one
// and end at once, before it loads or shows anything.
void tst_GuiStart::secondProcessHandsOver()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, expectedId);
    QFETCH(int, status);
    QVERIFY2(QFile::exists(FerrowBinary()), qPrintable(FerrowBinary()));
    QTemporaryDir config;
    QTemporaryDir runtime; // private (0700), as the runtime folder must be
    QVERIFY(config.isValid() && runtime.isValid());
    const QString name = runtime.filePath(u"ferrow-test"_s);
    CInstanceServer server;
    QVERIFY(server.Listen(name));
    QList<int> received;
    server.SetHandler({ID_SHOW_MAIN, ID_RUN_BACKUP_SET}, [&received](int nId) { received.append(nId); });

    QProcess process;
    process.setProcessEnvironment(StartEnvironment(config.path(), runtime.path(), name));
    process.start(FerrowBinary(), arguments);
    QVERIFY(process.waitForStarted());
    // The server lives on this thread, so the wait must keep serving events.
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 15000);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);
    if (expectedId != 0) {
        QTRY_COMPARE(received, QList<int>{expectedId});
        // A hand-over writes nothing: the running instance owns the store.
        QVERIFY(!QFile::exists(config.filePath(u"k.velt/Ferrow.conf"_s)));
    } else {
        QCoreApplication::processEvents();
        QVERIFY(received.isEmpty());
    }
}

// A start that runs a sheet in a window is the running copy tool while it runs: a plain second
// start hands over to it and ends, instead of opening a second main window beside it.
void tst_GuiStart::labelStartTakesSecondStarts()
{
    QVERIFY2(QFile::exists(FerrowBinary()), qPrintable(FerrowBinary()));
    QTemporaryDir config;
    QTemporaryDir runtime;
    QVERIFY(config.isValid() && runtime.isValid());
    // A fifo cannot be copied: the run stops at its error prompt until it is answered, so the
    // first process is still running when the second one starts.
    TestTree source({u"pipe|"_s});
    TestTree target;
    QVERIFY(source.IsValid() && target.IsValid());
    {
        CFwInfoCtrl sheets;
        CFwInfo sheet = RunnerTest::MakeSheet(OP_COPY, OPT_HIDDEN, source.Root(), target.Root());
        sheet.m_strLabel = u"Hold"_s;
        sheets.m_aSheets = {CFwInfo(), sheet};
        sheets.m_bDirty = true;
        auto store = CSettingsProfileStore::OpenIniFile(config.filePath(u"k.velt/Ferrow.conf"_s));
        sheets.SaveSheets(*store);
        QVERIFY(store->Sync());
    }
    const QString name = runtime.filePath(u"ferrow-test"_s);
    const QProcessEnvironment environment = StartEnvironment(config.path(), runtime.path(), name);

    QProcess running;
    running.setProcessEnvironment(environment);
    running.start(FerrowBinary(), {u"Hold"_s});
    QVERIFY(running.waitForStarted());
    auto stopRunning = qScopeGuard([&running] {
        running.kill();
        running.waitForFinished();
    });
    // Its instance channel: the socket a second start connects to.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(name), 15000);
    QCOMPARE(running.state(), QProcess::Running);

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(FerrowBinary(), {});
    QVERIFY(second.waitForStarted());
    auto stopSecond = qScopeGuard([&second] {
        second.kill();
        second.waitForFinished();
    });
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 15000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // The first one took the request and is still there, its run waiting for an answer.
    QCOMPARE(running.state(), QProcess::Running);
}

// The window lives in a module beside the program; a program moved away from it still runs
// sheets in the terminal, and a window start says what is missing instead of crashing.
void tst_GuiStart::windowNeedsItsModule()
{
    QTemporaryDir config;
    QTemporaryDir runtime;
    QTemporaryDir alone;
    QVERIFY(config.isValid() && runtime.isValid() && alone.isValid());
    const QString program = alone.filePath(u"ferrow"_s);
    QVERIFY(QFile::copy(FerrowBinary(), program));
    const QProcessEnvironment environment =
        StartEnvironment(config.path(), runtime.path(), runtime.filePath(u"ferrow-test"_s));

    QProcess window;
    window.setProcessEnvironment(environment);
    window.start(program, {});
    QVERIFY(window.waitForFinished(15000));
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 1);
    QVERIFY2(window.readAllStandardError().contains("cannot load the main window"), "no reason given");

    QProcess console;
    console.setProcessEnvironment(environment);
    console.start(program, {u"--version"_s});
    QVERIFY(console.waitForFinished(15000));
    QCOMPARE(console.exitCode(), 0);
    QVERIFY(!console.readAllStandardOutput().isEmpty());
}

REGISTER_TEST(tst_GuiStart)
#include "tst_GuiStart.moc"
