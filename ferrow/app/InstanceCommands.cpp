// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/InstanceCommands.h"

#include "common/ipc/InstanceChannel.h"

bool HandOverToRunningInstance(bool backup, const QString &strName)
{
    // Waits at most 1000 ms for an acknowledgement; backup picks the backup-set command.
    return CInstanceClient::Send(backup ? ID_RUN_BACKUP_SET : ID_SHOW_MAIN, 1000, strName);
}
