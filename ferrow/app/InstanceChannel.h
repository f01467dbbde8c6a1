// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

// Commands a second start or the browser sends to the running copy tool.
constexpr int ID_SHOW_MAIN = 32772;
constexpr int ID_RUN_BACKUP_SET = 32779;
constexpr int ID_PICKED_SOURCE = 1;
constexpr int ID_PICKED_TARGET = 2;

// The per-user name of the running copy tool's local socket: a path in the runtime folder.
// FERROW_INSTANCE_NAME overrides it so tests can run their own instance.
QString InstanceName();

// Owned by the running copy tool on the UI thread. Messages are read on that thread's event loop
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
    bool Listen(const QString &strName = InstanceName());
    bool IsListening() const;
    void Close();

    // 32772 and 32779.
    void SetCommandReceived(Handler fn) { m_fnCommandReceived = std::move(fn); }
    // Folder hand-back: 1 for the source field, 2 for the target field.
    void SetFolderPicked(Handler fn) { m_fnFolderPicked = std::move(fn); }

private:
    void AcceptConnections();
    void ReadMessage(QLocalSocket *pSocket);
    bool Dispatch(int nId);

    QLocalServer *m_pServer = nullptr;
    Handler m_fnCommandReceived;
    Handler m_fnFolderPicked;
};

class CInstanceClient
{
public:
    // True only when a running instance acknowledged the id; false at once when no server
    // listens. Blocks the calling thread for at most nTimeoutMs.
    static bool Send(int nId, int nTimeoutMs, const QString &strName = InstanceName());
};
