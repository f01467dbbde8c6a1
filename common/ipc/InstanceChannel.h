// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <initializer_list>

class QLocalServer;
class QLocalSocket;

// A per-user local socket on which a running program takes ids from other processes: one id per
// connection, acknowledged once a handler has taken it.

// Owned by the running program on the UI thread. Messages are read on that thread's event loop
// and the handlers are called later from the same loop, never from inside a socket's read, so a
// handler may open a modal dialog.
class CInstanceServer : public QObject
{
public:
    using Handler = std::function<void(int nId)>;

    explicit CInstanceServer(QObject *pParent = nullptr);
    ~CInstanceServer() override;

    // False when another live instance already owns the name, or the socket cannot be made.
    // A socket file left by a crashed instance is removed, but only after connecting to it failed.
    bool Listen(const QString &strName);
    bool IsListening() const;
    void Close();

    // fn takes the ids given; an id without a handler is dropped without a reply, so its sender
    // knows it reached no program that understands it.
    void SetHandler(std::initializer_list<int> ids, const Handler &fn);

private:
    void AcceptConnections();
    void ReadMessage(QLocalSocket *pSocket);
    bool Dispatch(int nId);

    QLocalServer *m_pServer = nullptr;
    QHash<int, Handler> m_handlers;
};

class CInstanceClient
{
public:
    // True only when a running instance acknowledged the id; false at once when no server
    // listens. Blocks the calling thread for at most nTimeoutMs.
    static bool Send(int nId, int nTimeoutMs, const QString &strName);
};
