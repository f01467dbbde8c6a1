// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/SettingsTransfer.h"

#include "common/platform/ProfileStore.h"
#include "ferrow/engine/FwInfoCtrl.h"
#include "ferrow/engine/FwSettings.h"

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Every result carries both the message id and the text loaded for it, so callers can show the
// text or test the id.
STransferResult MakeResult(bool success, int id, bool information)
{
    STransferResult result;
    result.m_bSuccess = success;
    result.m_nMessageId = id;
    result.m_bInformation = information;
    result.m_strMessage = LoadFwString(id);
    return result;
}

// ferrow.ini is a fifo, folder or device: neither read nor replaced.
STransferResult NotAFileResult()
{
    // The not-a-file text needs the path filled in, so the plain loaded text is replaced by the
    // formatted one.
    STransferResult result = MakeResult(false, IDS_STORE_NOT_FILE, false);
    result.m_strMessage = FormatFwString(IDS_STORE_NOT_FILE, {GetTransferFilePath()});
    return result;
}

} // namespace

QString GetTransferFilePath()
{
    return GetProgramFilePath(u"ferrow.ini"_s);
}

STransferResult ExportSettings(const CFwSettings &settings, const CFwInfoCtrl &sheets, CProfileStore &file)
{
    // Saving clears the dirty flags; copies keep the caller's pending changes pending.
    CFwSettings settingsCopy = settings;
    // Marked dirty so the copy's Save writes it out whatever the caller's own flag was.
    settingsCopy.m_bDirty = true;
    settingsCopy.Save(file);
    CFwInfoCtrl sheetsCopy = sheets;
    sheetsCopy.m_bDirty = true;
    sheetsCopy.SaveSheets(file);
    // Only a failed Sync turns the export into an error; neither save reports anything here.
    if (!file.Sync())
        return MakeResult(false, IDS_INI_NOT_SAVED, false);
    return MakeResult(true, IDS_INI_SAVED, true);
}

STransferResult ImportSettings(CFwSettings &settings, CFwInfoCtrl &sheets, const CProfileStore &file)
{
    // Load into copies: a missing or sheetless file must not leave defaults behind.
    CFwInfoCtrl loadedSheets = sheets;
    // When no sheets load, the caller's settings and sheets are left untouched and the file is
    // reported as not found.
    if (!loadedSheets.LoadSheets(file))
        return MakeResult(false, IDS_INI_NOT_FOUND, false);
    // Starts from a default record, not from the caller's settings.
    CFwSettings loadedSettings;
    loadedSettings.Load(file);

    // Both are marked dirty so the imported values reach the user store at the next save.
    settings = loadedSettings;
    settings.m_bDirty = true;
    sheets = std::move(loadedSheets);
    sheets.m_bDirty = true;
    return MakeResult(true, IDS_INI_LOADED, true);
}

STransferResult ExportSettingsToFile(const CFwSettings &settings, const CFwInfoCtrl &sheets)
{
    // A null store means the path is no regular file, which NotAFileResult reports with the path.
    const std::unique_ptr<CSettingsProfileStore> file = CSettingsProfileStore::OpenIniFile(GetTransferFilePath());
    if (!file)
        return NotAFileResult();
    return ExportSettings(settings, sheets, *file);
}

STransferResult ImportSettingsFromFile(CFwSettings &settings, CFwInfoCtrl &sheets)
{
    const std::unique_ptr<CSettingsProfileStore> file = CSettingsProfileStore::OpenIniFile(GetTransferFilePath());
    if (!file)
        return NotAFileResult();
    return ImportSettings(settings, sheets, *file);
}
