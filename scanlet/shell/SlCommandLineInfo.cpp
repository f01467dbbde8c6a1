// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/SlCommandLineInfo.h"

using namespace Qt::StringLiterals;

namespace {

bool StartsWithName(const QString &param, QStringView name)
{
    return param.startsWith(name, Qt::CaseInsensitive);
}

// The value after "name:", empty when the argument is too short to hold one.
QString ValueAfter(const QString &param, qsizetype nameLength)
{
    return param.size() > nameLength + 1 ? param.mid(nameLength + 1) : QString();
}

// Optional sign and leading digits, as atoi reads them; 0 when there are none.
int LeadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    bool ok = false;
    const int value = text.mid(start, i - start).toInt(&ok);
    return ok ? value : 0;
}

} // namespace

void CSlCommandLineInfo::Parse(const QStringList &args)
{
    for (const QString &arg : args) {
        const bool isSwitch = arg.startsWith(u'-') || arg.startsWith(u'/');
        ParseParam(isSwitch ? arg.mid(1) : arg);
    }
}

void CSlCommandLineInfo::ParseParam(const QString &param)
{
    if (StartsWithName(param, u"caption")) {
        m_strCaption = ValueAfter(param, 7);
    } else if (StartsWithName(param, u"id")) {
        m_nId = LeadingNumber(ValueAfter(param, 2));
    } else if (StartsWithName(param, u"root")) {
        m_strRoot = ValueAfter(param, 4);
        m_bRootGiven = true;
    }
}
