// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/SlCommandLineInfo.h"

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

bool StartsWithName(const QString &param, QStringView name)
{
    // Compares only the name's letters, in any case, and does not check the ':' after it, so
    // "Caption:x" and "CAPTIONS" both match "caption".
    return param.startsWith(name, Qt::CaseInsensitive);
}

// The value after "name:", empty when the argument is too short to hold one.
QString ValueAfter(const QString &param, qsizetype nameLength)
{
    // Skips the name and the one character after it, taken as the ':'. For "id:2" with length 2 it
    // gives "2"; for "id:" it gives empty.
    return param.size() > nameLength + 1 ? param.mid(nameLength + 1) : QString();
}

// Optional sign and leading digits, as atoi reads them; 0 when there are none.
int LeadingNumber(const QString &text)
{
    // Leading blanks are skipped and the sign is kept. For " -12abc", start points at '-' and
    // "-12" is read, giving -12. For "abc" the span is empty, toInt fails and 0 is returned, as it
    // is for a number too large for an int.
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

// "/caption:...", "/id:..." or "/root:...": a switch written the Windows way, not a path.
bool IsSlashSwitch(const QString &arg)
{
    for (QStringView name : {u"/caption:", u"/id:", u"/root:"}) {
        if (arg.startsWith(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool IsOneOf(const QString &word, std::initializer_list<QStringView> names)
{
    for (QStringView name : names) {
        if (word.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

void CSlCommandLineInfo::Parse(const QStringList &args)
{
    for (const QString &arg : args) {
        // A lone "-" is not a switch and falls through to be taken as the folder.
        if (arg.startsWith(u'-') && arg.size() > 1) {
            const QString word = arg.mid(1);
            // The first '-' is already dropped, so "-h", "--help" and "-help" all set the help
            // flag.
            if (IsOneOf(word, {u"h", u"-help", u"help"}))
                m_bHelp = true;
            else if (IsOneOf(word, {u"v", u"-version", u"version"}))
                m_bVersion = true;
            else
                ParseParam(word);
        } else if (IsSlashSwitch(arg)) {
            ParseParam(arg.mid(1));
        } else if (m_strFolder.isEmpty()) {
            // Only the first plain argument is kept; later ones are ignored.
            m_strFolder = arg;
        }
    }
}

QString CSlCommandLineInfo::StartFolder() const
{
    return m_bRootGiven ? m_strRoot : m_strFolder;
}

void CSlCommandLineInfo::ParseParam(const QString &param)
{
    // The names are tried in this order, and an unknown parameter changes nothing. "idle:3"
    // matches "id": its value is "e:3", which reads as 0.
    if (StartsWithName(param, u"caption")) {
        m_strCaption = ValueAfter(param, 7);
    } else if (StartsWithName(param, u"id")) {
        m_nId = LeadingNumber(ValueAfter(param, 2));
    } else if (StartsWithName(param, u"root")) {
        m_strRoot = ValueAfter(param, 4);
        // This is set even when the value is empty, so "-root:" makes StartFolder return an empty
        // root over any folder argument.
        m_bRootGiven = true;
    }
}
