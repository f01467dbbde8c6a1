// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ferrow/engine/FwStrings.h"

#include <QString>

class CFwInfoCtrl;
class CFwSettings;
class CProfileStore;

// The outcome of moving the settings to or from the export file, with the message to show.
struct STransferResult {
    bool m_bSuccess = false;
    int m_nMessageId = 0;
    QString m_strMessage;
    bool m_bInformation = false; // information icon; otherwise a plain box
};

// "ferrow.ini" beside the settings store.
QString GetTransferFilePath();

// Writes every setting, every sheet and the history lists to file. The records in memory keep
// their dirty flags, so changes not yet stored still reach the user store at the next close.
STransferResult ExportSettings(const CFwSettings &settings, const CFwInfoCtrl &sheets, CProfileStore &file);

// Replaces the settings, sheets and history lists by those of file and marks both dirty. A file
// without sheets changes nothing. On success the caller lays out the main dialog again.
STransferResult ImportSettings(CFwSettings &settings, CFwInfoCtrl &sheets, const CProfileStore &file);

// The same on the export file itself.
STransferResult ExportSettingsToFile(const CFwSettings &settings, const CFwInfoCtrl &sheets);
STransferResult ImportSettingsFromFile(CFwSettings &settings, CFwInfoCtrl &sheets);
