// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ipc/FolderHandBack.h"
#include "common/ipc/InstanceChannel.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <future>
#include <memory>

using namespace Qt::StringLiterals;

// Two ids that share a handler, as a program's own commands do beside the folder hand-back.
constexpr int ID_COMMAND_A = 32772;
constexpr int ID_COMMAND_B = 32779;

// The client blocks until acknowledged, so it runs on a worker while the test's event loop
// serves the socket, as the running instance's UI thread would.
static std::future<bool> SendAsync(int nId, const QString &strName, int nTimeoutMs = 5000)
{
    // The lambda captures by value, so the worker keeps its own copy of the name however long it
    // runs.
    return std::async(std::launch::async, [=] { return CInstanceClient::Send(nId, nTimeoutMs, strName); });
}

static QByteArray Message(quint32 nMagic, qint32 nId)
{
    // The message is 8 bytes: the magic in the first four, big-endian, then the id as a signed
    // big-endian 32-bit number.
    QByteArray ba(8, Qt::Uninitialized);
    qToBigEndian<quint32>(nMagic, ba.data());
    qToBigEndian<qint32>(nId, ba.data() + 4);
    return ba;
}

class tst_InstanceChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void idsReachTheirHandler_data();
    void idsReachTheirHandler();
    void unknownIdIsNotAcknowledged();
    void malformedMessageIsIgnored_data();
    void malformedMessageIsIgnored();
    void noServerFailsQuickly();
    void staleSocketIsReplaced();
    void secondListenFails();
    void foreignFileIsNotRemoved();
    void socketIsPrivateAndRemovedOnClose();
    void environmentOverridesTheName();

private:
    void Record(CInstanceServer &server);

    // Held by pointer so init can replace it; the old folder is removed when its QTemporaryDir is
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_pDir;
    QString m_strName;
    QList<int> m_aCommands;
    QList<int> m_aFolders;
};

// Runs before each test function, and for each data row, so every case gets a fresh folder, name
// and empty lists.
void tst_InstanceChannel::init()
{
    m_pDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pDir->isValid());
    m_strName = m_pDir->filePath(u"ferrow-test"_s);
    m_aCommands.clear();
    m_aFolders.clear();
}

// The two handlers fill separate lists, so a test can tell which handler an id reached.
void tst_InstanceChannel::Record(CInstanceServer &server)
{
    server.SetHandler({ID_COMMAND_A, ID_COMMAND_B}, [this](int nId) { m_aCommands.append(nId); });
    server.SetHandler({ID_PICKED_SOURCE, ID_PICKED_TARGET}, [this](int nId) { m_aFolders.append(nId); });
}

void tst_InstanceChannel::idsReachTheirHandler_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("isFolder");
    QTest::newRow("command") << ID_COMMAND_A << false;
    QTest::newRow("other command") << ID_COMMAND_B << false;
    QTest::newRow("source folder picked") << ID_PICKED_SOURCE << true;
    QTest::newRow("target folder picked") << ID_PICKED_TARGET << true;
}

void tst_InstanceChannel::idsReachTheirHandler()
{
    QFETCH(int, id);
    QFETCH(bool, isFolder);
    CInstanceServer server;
    Record(server);
    QVERIFY(server.Listen(m_strName));

    auto sent = SendAsync(id, m_strName);
    QTRY_VERIFY(sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    QVERIFY(sent.get());
    // The id reaches exactly one list, the one of the handler that registered it, and the other
    // list stays empty.
    QTRY_COMPARE((isFolder ? m_aFolders : m_aCommands), QList<int>{id});
    QVERIFY((isFolder ? m_aCommands : m_aFolders).isEmpty());
}

void tst_InstanceChannel::unknownIdIsNotAcknowledged()
{
    CInstanceServer server;
    Record(server);
    QVERIFY(server.Listen(m_strName));

    // This id is registered by neither handler, so the server sends no acknowledgement and Send
    // reports false.
    auto sent = SendAsync(32773, m_strName);
    QTRY_VERIFY(sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    QVERIFY(!sent.get());
    QCoreApplication::processEvents();
    QVERIFY(m_aCommands.isEmpty() && m_aFolders.isEmpty());
}

void tst_InstanceChannel::malformedMessageIsIgnored_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text") << QByteArray("show me the window\n");
    // The length is right and the id is one the server handles, so only the magic makes it
    // malformed.
    QTest::newRow("foreign magic, known id") << Message(0x12345678, ID_COMMAND_A);
}

void tst_InstanceChannel::malformedMessageIsIgnored()
{
    QFETCH(QByteArray, bytes);
    CInstanceServer server;
    Record(server);
    QVERIFY(server.Listen(m_strName));

    QLocalSocket socket;
    socket.connectToServer(m_strName);
    QVERIFY(socket.waitForConnected(1000));
    // Written on a plain socket, without the client's framing or any wait for an answer.
    socket.write(bytes);
    // The server drops the connection without a reply.
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    // No bytes came back before the close, so the server sent no reply.
    QCOMPARE(socket.bytesAvailable(), 0);
    QCoreApplication::processEvents();
    QVERIFY(m_aCommands.isEmpty() && m_aFolders.isEmpty());

    // The server still serves well-formed messages afterwards.
    auto sent = SendAsync(ID_COMMAND_A, m_strName);
    QTRY_VERIFY(sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    QVERIFY(sent.get());
    QTRY_COMPARE(m_aCommands, QList<int>{ID_COMMAND_A});
}

void tst_InstanceChannel::noServerFailsQuickly()
{
    QElapsedTimer timer;
    timer.start();
    // With no server at the name, Send must fail at once rather than wait out its 5000 ms timeout.
    QVERIFY(!CInstanceClient::Send(ID_COMMAND_A, 5000, m_strName));
    QVERIFY2(timer.elapsed() < 1000, qPrintable(u"took %1 ms"_s.arg(timer.elapsed())));
}

void tst_InstanceChannel::staleSocketIsReplaced()
{
    {
        // A listener that dies without cleaning up leaves its socket file behind: move the file
        // aside while it listens so its close cannot remove it.
        QLocalServer dead;
        QVERIFY(dead.listen(m_strName));
        QVERIFY(QFile::rename(m_strName, m_strName + u".keep"_s));
    }
    QVERIFY(QFile::rename(m_strName + u".keep"_s, m_strName));
    // The file is back but nobody listens on it, so a client send fails.
    QVERIFY(!CInstanceClient::Send(ID_COMMAND_A, 1000, m_strName));

    CInstanceServer server;
    Record(server);
    // Listen must take over the stale file left by the dead listener instead of refusing.
    QVERIFY(server.Listen(m_strName));
    auto sent = SendAsync(ID_COMMAND_B, m_strName);
    QTRY_VERIFY(sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    QVERIFY(sent.get());
    QTRY_COMPARE(m_aCommands, QList<int>{ID_COMMAND_B});
}

void tst_InstanceChannel::secondListenFails()
{
    CInstanceServer first;
    Record(first);
    QVERIFY(first.Listen(m_strName));
    CInstanceServer second;
    // A live listener already holds the name, so the second Listen fails and reports that it is
    // not listening.
    QVERIFY(!second.Listen(m_strName));
    QVERIFY(!second.IsListening());

    // The first instance is unharmed by the probe and keeps its socket.
    auto sent = SendAsync(ID_COMMAND_A, m_strName);
    QTRY_VERIFY(sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    QVERIFY(sent.get());
    QTRY_COMPARE(m_aCommands, QList<int>{ID_COMMAND_A});
}

void tst_InstanceChannel::foreignFileIsNotRemoved()
{
    // A regular file stands where the socket would go.
    QFile file(m_strName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("user data");
    file.close();

    CInstanceServer server;
    // Listen refuses the name rather than delete a file that is not a socket, and its content
    // survives.
    QVERIFY(!server.Listen(m_strName));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("user data"));
}

void tst_InstanceChannel::socketIsPrivateAndRemovedOnClose()
{
    CInstanceServer server;
    QVERIFY(server.Listen(m_strName));
    // Other users must not be able to send commands to this instance.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // None of the group or other permission bits may be set on the socket file.
    QCOMPARE(QFile::permissions(m_strName) & others, QFileDevice::Permissions());
    server.Close();
    // Close removes the socket file, after which a send to the name fails.
    QVERIFY(!QFile::exists(m_strName));
    QVERIFY(!CInstanceClient::Send(ID_COMMAND_A, 1000, m_strName));
}

// Both ends take the default name, so a test's own instance never meets the user's.
void tst_InstanceChannel::environmentOverridesTheName()
{
    // The old value is kept so the variable can be put back after the exchange.
    const QByteArray oldName = qgetenv("FERROW_INSTANCE_NAME");
    qputenv("FERROW_INSTANCE_NAME", QFile::encodeName(m_strName));
    CInstanceServer server;
    Record(server);
    // Listen and Send both get the name from CopyToolInstanceName, which here resolves to the
    // temporary path.
    const bool bListening = server.Listen(CopyToolInstanceName());
    std::future<bool> sent = SendAsync(ID_COMMAND_A, CopyToolInstanceName());
    QTRY_VERIFY(sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    // Put back before the checks, since a failing check returns early.
    qputenv("FERROW_INSTANCE_NAME", oldName);
    QVERIFY(bListening);
    QVERIFY(sent.get());
    // The socket file exists at the path taken from the variable, proving the override was used.
    QVERIFY(QFile::exists(m_strName));
    QTRY_COMPARE(m_aCommands, QList<int>{ID_COMMAND_A});
}

REGISTER_TEST(tst_InstanceChannel)
#include "tst_InstanceChannel.moc"
