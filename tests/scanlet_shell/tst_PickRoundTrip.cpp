// SPDX-License-Identifier: GPL-3.0-or-later
// Both real programs on a virtual X server, driven with keys as a user would: the copy tool's
// Browse beside Target starts the browser (beside it in the build) in pick mode, the user goes up
// one folder and presses Enter, and the copy tool's Target field holds that folder.
#include "common/platform/ProfileStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TestTree.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Generous: both programs may be sanitizer builds on a loaded machine. Every wait ends as soon
// as the state it waits for is there.
constexpr int WAIT_MS = 60000;

// A private X server; its display number comes back through -displayfd.
class VirtualDisplay
{
public:
    bool Start()
    {
        // -noreset: the server restarts itself whenever its last client leaves (a window search
        // ending), and a program connecting in that moment is refused.
        m_server.setProgram(u"Xvfb"_s);
        m_server.setArguments({u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1024x768x24"_s,
                               u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
        m_server.start();
        if (!m_server.waitForStarted(WAIT_MS))
            return false;
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(WAIT_MS))
            number += m_server.readAllStandardOutput();
        bool ok = false;
        number.trimmed().toInt(&ok);
        m_strDisplay = u':' + QString::fromLatin1(number.trimmed());
        return ok;
    }
    ~VirtualDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(3000);
    }
    const QString &Name() const { return m_strDisplay; }

private:
    QProcess m_server;
    QString m_strDisplay;
};

QString Xdotool(const QString &display, const QStringList &args)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, display);
    process.setProcessEnvironment(environment);
    process.start(u"xdotool"_s, args);
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The first visible window whose title matches the regular expression, or empty once the
// program that should show it has ended.
QString WaitForWindow(const QString &display, const QString &title, const QProcess &program)
{
    QString window;
    const bool settled = QTest::qWaitFor([&] {
        window = Xdotool(display, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, title})
                     .section(u'\n', 0, 0);
        return !window.isEmpty() || program.state() == QProcess::NotRunning;
    }, WAIT_MS);
    return settled ? window : QString();
}

QByteArray Ending(QProcess &program)
{
    return "exit code " + QByteArray::number(program.exitCode()) + ", output:\n"
        + program.readAllStandardError().right(4000);
}

void Keys(const QString &display, const QString &window, const QStringList &keys)
{
    // The window gets the keys in the order sent, so none needs to wait for the one before.
    Xdotool(display, {u"windowfocus"_s, u"--sync"_s, window});
    for (const QString &key : keys)
        Xdotool(display, {u"key"_s, u"--window"_s, window, key});
}

} // namespace

class tst_PickRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void browseTargetHandsBackParent();
};

void tst_PickRoundTrip::browseTargetHandsBackParent()
{
    if (QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty()
        || QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
        QSKIP("needs Xvfb and xdotool (scripts/install-deps.sh installs them)");
    VirtualDisplay display;
    QVERIFY(display.Start());

    TestTree tree({u"src/"_s, u"backup/daily/"_s});
    QTemporaryDir home;
    const QString config = home.filePath(u"config"_s);
    const QString runtime = home.filePath(u"runtime"_s);
    QVERIFY(QDir().mkpath(config + u"/k.velt"_s) && QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        auto store = CSettingsProfileStore::OpenIniFile(config + u"/k.velt/Ferrow.conf"_s);
        store->WriteInt(u"Settings"_s, u"SheetCount"_s, 1);
        store->WriteString(u"Sheet1"_s, u"Label"_s, u"Daily"_s);
        store->WriteString(u"Sheet1"_s, u"SrcPath"_s, tree.Path(u"src"_s));
        store->WriteString(u"Sheet1"_s, u"DstPath"_s, tree.Path(u"backup/daily"_s));
        QVERIFY(store->Sync());
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, display.Name());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.insert(u"XDG_CONFIG_HOME"_s, config);
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    environment.insert(u"FERROW_INSTANCE_NAME"_s, runtime + u"/ferrow"_s);
    environment.insert(u"SCANLET_INSTANCE_NAME"_s, runtime + u"/scanlet"_s);
    // Started from the build, the copy tool finds the browser beside itself, with no browser on
    // the PATH.
    QCOMPARE(QFileInfo(QStringLiteral(SCANLET_BINARY)).absolutePath(),
             QFileInfo(QStringLiteral(FERROW_BINARY)).absolutePath());
    environment.insert(u"PATH"_s, home.filePath(u"no-programs"_s));

    QProcess ferrow;
    ferrow.setProcessEnvironment(environment);
    ferrow.start(QStringLiteral(FERROW_BINARY), {});
    QVERIFY(ferrow.waitForStarted());
    const QString ferrowWindow = WaitForWindow(display.Name(), u"^Ferrow$"_s, ferrow);
    QVERIFY2(!ferrowWindow.isEmpty(),
             ("the copy tool's window did not appear; " + Ending(ferrow)).constData());

    // Tab order: tabs, source field, its Browse, target field, its Browse.
    Keys(display.Name(), ferrowWindow, {u"Tab"_s, u"Tab"_s, u"Tab"_s, u"Tab"_s, u"space"_s});
    // The browser is the copy tool's child, not ours: only the copy tool's end cuts the wait short.
    const QString browser = WaitForWindow(display.Name(), u"^Target - "_s, ferrow);
    QVERIFY2(!browser.isEmpty(), "the browser did not open in pick mode");
    QTRY_COMPARE_WITH_TIMEOUT(Xdotool(display.Name(), {u"getwindowname"_s, browser}),
                              u"Target - "_s + tree.Path(u"backup/daily"_s), WAIT_MS);

    // Up one folder in the tree, then Enter: the browser hands the folder back and closes.
    Keys(display.Name(), browser, {u"BackSpace"_s});
    QTRY_COMPARE_WITH_TIMEOUT(Xdotool(display.Name(), {u"getwindowname"_s, browser}),
                              u"Target - "_s + tree.Path(u"backup"_s), WAIT_MS);
    Keys(display.Name(), browser, {u"Return"_s});
    QTRY_VERIFY_WITH_TIMEOUT(
        Xdotool(display.Name(), {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Target - "_s}).isEmpty(),
        WAIT_MS);

    // Closing the copy tool stores its fields: the target is the folder picked.
    Keys(display.Name(), ferrowWindow, {u"Escape"_s});
    // A quick exit may already be over, where waitForFinished would report false.
    ferrow.waitForFinished(WAIT_MS);
    QCOMPARE(ferrow.state(), QProcess::NotRunning);
    QVERIFY2(ferrow.exitCode() == 0, Ending(ferrow).constData());
    auto store = CSettingsProfileStore::OpenIniFile(config + u"/k.velt/Ferrow.conf"_s);
    QCOMPARE(store->GetString(u"Sheet1"_s, u"DstPath"_s), tree.Path(u"backup"_s));
    QCOMPARE(store->GetString(u"Sheet1"_s, u"SrcPath"_s), tree.Path(u"src"_s));
}

REGISTER_TEST(tst_PickRoundTrip)
#include "tst_PickRoundTrip.moc"
