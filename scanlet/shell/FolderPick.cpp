// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/FolderPick.h"

#include "common/ProfileKeys.h"
#include "common/ipc/InstanceChannel.h"
#include "common/platform/ProfileStore.h"

#include <QLocalSocket>

namespace {

// The probe waits up to one second for a connection, and sending the id may take up to three.
constexpr int CONNECT_TIMEOUT_MS = 1000;
constexpr int SEND_TIMEOUT_MS = 3000;

bool IsListening(const QString &strName)
{
    // Connecting and aborting at once only tests whether a server accepts within the timeout;
    // nothing is sent.
    QLocalSocket socket;
    socket.connectToServer(strName);
    const bool bConnected = socket.waitForConnected(CONNECT_TIMEOUT_MS);
    socket.abort();
    return bConnected;
}

} // namespace

bool HandBackFolder(CProfileStore &store, int nId, const QString &strFolder,
                    const QString &strInstanceName)
{
    if (!IsListening(strInstanceName))
        return false;
    // The folder is written only after the probe, so with no copy tool running the store stays
    // untouched.
    store.WriteString(PROFILE_SECTION_SETTINGS, PROFILE_FOLDER, strFolder);
    // A failed sync stops before the id goes out, so the copy tool is never prompted to read a
    // value that did not reach the store.
    if (!store.Sync())
        return false;
    return CInstanceClient::Send(nId, SEND_TIMEOUT_MS, strInstanceName);
}
