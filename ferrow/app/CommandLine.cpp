// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/CommandLine.h"

using namespace Qt::StringLiterals;

bool *CFwCommandLineInfo::FlagFor(const QString &word)
{
    // Matching ignores case, so "V" and "v", "H" and "HELP" select the same flag.
    const auto is = [&word](QLatin1StringView known) {
        return word.compare(known, Qt::CaseInsensitive) == 0;
    };
    if (is("backup"_L1))
        return &m_bBackup;
    if (is("console"_L1))
        return &m_bConsole;
    if (is("help"_L1) || is("h"_L1))
        return &m_bHelp;
    if (is("minimized"_L1))
        return &m_bMinimized;
    if (is("version"_L1) || is("v"_L1))
        return &m_bVersion;
    return nullptr;
}

void CFwCommandLineInfo::ParseCommandLine(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &item = arguments[i];
        const bool isLast = i + 1 == arguments.size();
        if (item.startsWith(u'-') || item.startsWith(u'/')) {
            // "--" loses two characters, "-" or "/" one; a lone "--" leaves an empty word, which
            // matches no switch and is reported as unknown.
            const QString word = item.mid(item.startsWith("--"_L1) ? 2 : 1);
            // An unknown switch is kept whole, prefix included, for the usage error rather than
            // taken as a label.
            if (FlagFor(word))
                ParseParam(word, true, isLast);
            else
                m_aUnknownFlags.append(item);
        } else {
            // Every other item is a label, kept in order, duplicates included.
            ParseParam(item, false, isLast);
        }
    }
}

void CFwCommandLineInfo::ParseParam(const QString &param, bool isFlag, bool isLast)
{
    // The item's position plays no part in how it is read.
    Q_UNUSED(isLast);
    if (!isFlag)
        m_aLabels.append(param);
    else if (bool *flag = FlagFor(param))
        *flag = true;
    // any other switch sets nothing
}
