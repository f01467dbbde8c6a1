// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwSettings.h"

#include "common/ProfileKeys.h"
#include "common/PromptHandler.h"
#include "common/platform/ProfileStore.h"
#include "ferrow/engine/FwStrings.h"

#include <QFile>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// One stored value: its name and where it lives in the record.
struct SettingField {
    QString name;
    quint32 CFwSettings::*member;
};

// The order of the record, of loading and of saving.
const SettingField SETTING_FIELDS[] = {
    {u"OnTray"_s, &CFwSettings::m_nOnTray},
    {PROFILE_BUFFER_SIZE, &CFwSettings::m_nBufferSize},
    {PROFILE_BUFFER_SIZE_FTP, &CFwSettings::m_nBufferSizeFTP},
    {u"HideDlg"_s, &CFwSettings::m_nHideDlg},
    {u"ShellBrowser"_s, &CFwSettings::m_nShellBrowser},
    {PROFILE_HISTORY_COUNT, &CFwSettings::m_nHistoryCount},
    {u"Compare"_s, &CFwSettings::m_nCompare},
    {u"Schedule"_s, &CFwSettings::m_nSchedule},
    {u"Hour"_s, &CFwSettings::m_nHour},
    {u"SaveLog"_s, &CFwSettings::m_nSaveLog},
    {u"SaveLogHist"_s, &CFwSettings::m_nSaveLogHist},
    {u"TabMulti"_s, &CFwSettings::m_nTabMulti},
    {u"RoundFileTime"_s, &CFwSettings::m_nRoundFileTime},
    {u"NoCalcTotal"_s, &CFwSettings::m_nNoCalcTotal},
    {u"SyncGuard"_s, &CFwSettings::m_nSyncGuard},
};

// $HOME, or the account's home folder when it is unset; empty when neither is known.
QString HomeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    const passwd *account = ::getpwuid(::getuid());
    return account && account->pw_dir ? QFile::decodeName(account->pw_dir) : QString();
}

} // namespace

void CFwSettings::Load(const CProfileStore &store)
{
    const CFwSettings defaults;
    for (const SettingField &field : SETTING_FIELDS) {
        const int fallback = static_cast<int>(defaults.*field.member);
        this->*field.member = static_cast<quint32>(store.GetInt(PROFILE_SECTION_SETTINGS, field.name, fallback));
    }
    m_bDirty = false;
}

void CFwSettings::Save(CProfileStore &store)
{
    if (!m_bDirty)
        return;
    m_bDirty = false;
    for (const SettingField &field : SETTING_FIELDS)
        store.WriteInt(PROFILE_SECTION_SETTINGS, field.name, static_cast<int>(this->*field.member));
}

CFwSettings &FwSettings()
{
    static CFwSettings settings;
    return settings;
}

QString ExpandEnvVars(const QString &text, bool showErrors)
{
    QString result = text;
    qsizetype open = -1;
    qsizetype from = 0;
    // A leading "~" is the home folder, as in a shell. Without a known home it stays, and the
    // run refuses the relative path.
    if (result == u"~" || result.startsWith(u"~/")) {
        const QString home = HomeFolder();
        if (!home.isEmpty()) {
            result.replace(0, 1, home);
            // The home folder's own '%' signs are no references.
            from = home.size();
        }
    }
    for (qsizetype p; (p = result.indexOf(u'%', from)) >= 0;) {
        if (open < 0) {
            open = p;
            from = p + 1;
            continue;
        }
        if (open == p - 1) {
            // "%%" stands for one percent sign.
            result.remove(p, 1);
            open = -1;
            from = p;
            continue;
        }
        const QString name = result.mid(open + 1, p - open - 1);
        // No buffer limit here: a value of any length is inserted whole.
        const QString value = qEnvironmentVariable(name.toLocal8Bit().constData());
        if (value.isEmpty()) {
            if (showErrors)
                GetPromptHandler()->ShowMessage(LoadFwString(IDS_APP_NAME), FormatFwString(IDS_ENV_NOT_FOUND, {name}));
            return ENV_EXPAND_FAILED;
        }
        result.replace(open, p - open + 1, value);
        // Go on after the value, so that a '%' inside it is never taken for a reference.
        from = open + value.size();
        open = -1;
    }
    return result;
}
