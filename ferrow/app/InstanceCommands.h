// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/ipc/FolderHandBack.h"

#include <QString>

// Commands a second start of the copy tool sends to the running one over its instance channel.
constexpr int ID_SHOW_MAIN = 32772;
constexpr int ID_RUN_BACKUP_SET = 32779;

// A start without labels asks a running copy tool to show itself (or run the backup set).
// True when it acknowledged: this process has nothing more to do.
bool HandOverToRunningInstance(bool backup, const QString &strName = CopyToolInstanceName());
