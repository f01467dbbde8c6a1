// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ipc/InstanceChannel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include <cerrno>
#include <sys/stat.h>

namespace {

// A message is the magic word and the id, both big-endian 32-bit; the reply is the magic word.
// The magic keeps another program's socket of the same name from being taken for an instance.
constexpr quint32 CHANNEL_MAGIC = 0x46775231; // "FwR1"
constexpr qsizetype MESSAGE_SIZE = 8;
constexpr qsizetype REPLY_SIZE = 4;
constexpr int STALE_PROBE_MS = 500;

QByteArray EncodeMessage(int nId)
{
    QByteArray ba(MESSAGE_SIZE, Qt::Uninitialized);
    qToBigEndian<quint32>(CHANNEL_MAGIC, ba.data());
    qToBigEndian<qint32>(nId, ba.data() + 4);
    return ba;
}

QByteArray EncodeReply()
{
    QByteArray ba(REPLY_SIZE, Qt::Uninitialized);
    qToBigEndian<quint32>(CHANNEL_MAGIC, ba.data());
    return ba;
}

bool IsLiveServer(const QString &strName)
{
    QLocalSocket socket;
    socket.connectToServer(strName);
    return socket.waitForConnected(STALE_PROBE_MS);
}

// Whether the name is free for a new server. A socket file left by a crashed instance is removed
// once connecting to it failed; anything else at that path is not ours to delete.
bool ClaimName(const QString &strName)
{
    struct stat st;
    if (::lstat(QFile::encodeName(strName).constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISSOCK(st.st_mode) || IsLiveServer(strName))
        return false;
    return QLocalServer::removeServer(strName);
}

} // namespace

CInstanceServer::CInstanceServer(QObject *pParent)
    : QObject(pParent)
{
}

CInstanceServer::~CInstanceServer()
{
    Close();
}

bool CInstanceServer::Listen(const QString &strName)
{
    Close();
    // With user-only access the socket is bound elsewhere and renamed into place, which would
    // silently replace whatever holds the name, so the name is checked first.
    if (!ClaimName(strName))
        return false;
    auto *pServer = new QLocalServer(this);
    pServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!pServer->listen(strName)) {
        delete pServer;
        return false;
    }
    m_pServer = pServer;
    connect(m_pServer, &QLocalServer::newConnection, this, [this] { AcceptConnections(); });
    return true;
}

bool CInstanceServer::IsListening() const
{
    return m_pServer && m_pServer->isListening();
}

void CInstanceServer::Close()
{
    if (!m_pServer)
        return;
    m_pServer->close(); // removes the socket file
    delete m_pServer;
    m_pServer = nullptr;
}

void CInstanceServer::AcceptConnections()
{
    while (QLocalSocket *pSocket = m_pServer->nextPendingConnection()) {
        // The socket is a child of the server, so Close() ends connections still open.
        connect(pSocket, &QLocalSocket::readyRead, this, [this, pSocket] { ReadMessage(pSocket); });
        connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
        if (pSocket->bytesAvailable() > 0)
            ReadMessage(pSocket);
    }
}

void CInstanceServer::ReadMessage(QLocalSocket *pSocket)
{
    if (pSocket->bytesAvailable() < MESSAGE_SIZE)
        return; // the rest is still on its way
    const QByteArray ba = pSocket->read(MESSAGE_SIZE);
    const bool bMagic = qFromBigEndian<quint32>(ba.constData()) == CHANNEL_MAGIC;
    const int nId = qFromBigEndian<qint32>(ba.constData() + 4);
    // One message per connection; anything malformed or unknown is dropped without a reply.
    disconnect(pSocket, &QLocalSocket::readyRead, this, nullptr);
    if (!bMagic || !Dispatch(nId)) {
        pSocket->abort();
        return;
    }
    pSocket->write(EncodeReply());
    pSocket->disconnectFromServer();
}

void CInstanceServer::SetHandler(std::initializer_list<int> ids, const Handler &fn)
{
    for (int nId : ids)
        m_handlers.insert(nId, fn);
}

bool CInstanceServer::Dispatch(int nId)
{
    if (!m_handlers.contains(nId))
        return false;
    // Queued, so a handler that runs a modal loop does not do so inside this socket's signal.
    QMetaObject::invokeMethod(
        this, [this, nId] {
            const Handler fn = m_handlers.value(nId);
            if (fn)
                fn(nId);
        },
        Qt::QueuedConnection);
    return true;
}

bool CInstanceClient::Send(int nId, int nTimeoutMs, const QString &strName)
{
    const QDeadlineTimer deadline(nTimeoutMs);
    QLocalSocket socket;
    socket.connectToServer(strName);
    if (!socket.waitForConnected(nTimeoutMs))
        return false;
    socket.write(EncodeMessage(nId));
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return false;
    while (socket.bytesAvailable() < REPLY_SIZE) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    return qFromBigEndian<quint32>(socket.read(REPLY_SIZE).constData()) == CHANNEL_MAGIC;
}
