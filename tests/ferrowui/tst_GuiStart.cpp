// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/CommandLine.h"
#include "ferrow/app/FerrowGuiApp.h"
#include "ferrow/app/InstanceChannel.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <future>

using namespace Qt::StringLiterals;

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
};

// Each row gives the arguments, whether a display is present and whether the GUI path is expected.
void tst_GuiStart::startPath_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("hasDisplay");
    QTest::addColumn<bool>("gui");
    QTest::newRow("display") << QStringList() << true << true;
    QTest::newRow("labels with display") << QStringList{u"Work"_s} << true << true;
    QTest::newRow("backup with display") << QStringList{u"-backup"_s} << true << true;
    // Without a display even plain arguments must not take the GUI path.
    QTest::newRow("no display") << QStringList() << false << false;
    QTest::newRow("console") << QStringList{u"-console"_s} << true << false;
    QTest::newRow("help") << QStringList{u"--help"_s} << true << false;
    // An option written with a leading slash is expected to keep the start out of the GUI as well.
    QTest::newRow("version") << QStringList{u"/version"_s} << true << false;
}

void tst_GuiStart::startPath()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, hasDisplay);
    QFETCH(bool, gui);
    CFwCommandLineInfo commandLine;
    commandLine.ParseCommandLine(arguments);
    // Only the GUI case is told apart here; which other path is chosen is not checked.
    QCOMPARE(ChooseStartPath(commandLine, hasDisplay) == StartPath::Gui, gui);
}

void tst_GuiStart::handOver_data()
{
    // The backup flag given to the hand-over decides which command id the running instance
    // receives.
    QTest::addColumn<bool>("backup");
    QTest::addColumn<int>("expectedId");
    QTest::newRow("show") << false << ID_SHOW_MAIN;
    QTest::newRow("backup set") << true << ID_RUN_BACKUP_SET;
}

void tst_GuiStart::handOver()
{
    QFETCH(bool, backup);
    QFETCH(int, expectedId);
    // The socket lives in a fresh temporary folder, so it cannot meet a real running instance.
    QTemporaryDir dir;
    const QString name = dir.filePath(u"ferrow-test"_s);
    CInstanceServer server;
    QVERIFY(server.Listen(name));
    int received = 0;
    // The handler stores the last id received, so the test can wait for it below.
    server.SetCommandReceived([&received](int nId) { received = nId; });

    // The client blocks while waiting for the acknowledgement, so it runs off this thread.
    std::future<bool> sent = std::async(std::launch::async,
                                        [backup, name] { return HandOverToRunningInstance(backup, name); });
    // Polling with QTRY keeps this thread's event loop running, which the server needs to accept
    // and answer the client.
    QTRY_VERIFY(sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    QVERIFY(sent.get());
    // The handler may run after the client already has its acknowledgement, so this too is waited
    // for.
    QTRY_COMPARE(received, expectedId);
}

void tst_GuiStart::handOverWithoutServerFails()
{
    QTemporaryDir dir;
    // Nothing listens on this name, so the hand-over reports failure.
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
    server.SetCommandReceived([&received](int nId) { received = nId; });

    // The variable is saved so it can be put back once the started copy is done.
    const QByteArray oldName = qgetenv("FERROW_INSTANCE_NAME");
    // The started copy reads this variable and so reaches the test's server instead of a real
    // instance.
    qputenv("FERROW_INSTANCE_NAME", name.toLocal8Bit());
    std::future<int> status = std::async(std::launch::async,
                                         [arguments] { return CFerrowGuiApp().Run(arguments); });
    QTRY_VERIFY(status.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    // The variable is put back before the comparisons, which return early when they fail.
    qputenv("FERROW_INSTANCE_NAME", oldName);
    // Status 0 means the second copy handed over and ended without starting its own window.
    QCOMPARE(status.get(), 0);
    QTRY_COMPARE(received, expectedId);
}

REGISTER_TEST(tst_GuiStart)
#include "tst_GuiStart.moc"
