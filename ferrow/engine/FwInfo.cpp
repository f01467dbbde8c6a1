// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwInfo.h"

#include "common/platform/FileTime.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// Seconds are added to (or taken out of) the locale's short time format here: the locale
// offers no short format with seconds, and its long format adds the time zone.
QString ShortTimeFormat(const QLocale &locale, bool withSeconds)
{
    // Copies the short format character by character, tracking quoted text and where the minutes
    // end. Example: "HH:mm:ss" without seconds holds "HH:mm:" at the first 's' and chops the
    // colon. The second 's' chops nothing because 'm' is a letter, so the result is "HH:mm". With
    // seconds, "h:mm AP" gets ":ss" at position 4, giving "h:mm:ss AP".
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    QString result;
    result.reserve(format.size() + 3);
    bool quoted = false;
    bool hasSeconds = false;
    qsizetype afterMinutes = -1;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // Letters between single quotes are literal text, so they are never read as seconds or
        // minutes; the quote itself is kept in the result.
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u's') {
            hasSeconds = true;
            if (!withSeconds) {
                // Drop the seconds together with the separator in front of them.
                while (!result.isEmpty() && !result.back().isLetter() && result.back() != u'\'')
                    result.chop(1);
                continue;
            }
        }
        result += c;
        // Records the end of the last unquoted 'm', so added seconds follow the minutes rather
        // than a trailing AM/PM field.
        if (!quoted && c == u'm')
            afterMinutes = result.size();
    }
    if (withSeconds && !hasSeconds) {
        // A format with no minutes field at all gets the seconds at its end.
        if (afterMinutes < 0)
            result += u":ss"_s;
        else
            result.insert(afterMinutes, u":ss"_s);
    }
    return result;
}

} // namespace

QString CFwInfo::OpName(int opMode)
{
    static const QString names[OP_COUNT] = {
        u"Update"_s, u"Copy"_s, u"Sync"_s, u"Move"_s, u"Delete"_s, u"Gather"_s, u"Compare"_s, u"Find"_s,
    };
    // The array follows the OpMode values, so a new code needs its name here at the same position.
    return opMode >= 0 && opMode < OP_COUNT ? names[opMode] : names[OP_UPDATE];
}

QString CFwInfo::FormatTitle() const
{
    return GetOpName() + u' ' + m_strLabel;
}

void CFwInfo::SetLastReport(const QString &text)
{
    // The invalid QDateTime makes FormatDateTime use the current time; the flag lets
    // SaveRunResults write the report even when no sheet is dirty.
    m_strReport = FormatDateTime(QDateTime(), TIME_NOSECONDS) + u"  "_s + GetOpName() + u' ' + text;
    m_bRunRecordChanged = true;
}

void CFwInfo::StampRunTime()
{
    m_ftModifiedAfter = CurrentFileTime();
    m_bRunRecordChanged = true;
}

QString FormatDateTime(const QDateTime &time, int timeFlags)
{
    const QDateTime local = time.isValid() ? time.toLocalTime() : QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    const bool withSeconds = (timeFlags & TIME_NOSECONDS) == 0;
    return locale.toString(local.date(), QLocale::ShortFormat) + u' '
        + locale.toString(local.time(), ShortTimeFormat(locale, withSeconds));
}

quint64 CurrentFileTime()
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    // Splits the milliseconds into whole seconds and a remainder in nanoseconds: 1500 ms gives 1 s
    // and 500000000 ns.
    return Platform::FileTimeFromUnix(ms / 1000, (ms % 1000) * 1000000);
}
