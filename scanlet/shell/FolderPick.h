// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class CProfileStore;

// Hands the picked folder to a running copy tool: the folder goes to the shared store first, then
// the field's id over the copy tool's local socket, so the copy tool reads a complete value.
// Without a running copy tool nothing is written. True when the copy tool took the id.
bool HandBackFolder(CProfileStore &store, int nId, const QString &strFolder,
                    const QString &strInstanceName);
