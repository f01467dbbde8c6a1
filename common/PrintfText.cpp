// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PrintfText.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString FormatPrintf(const QString &format, const QStringList &args)
{
    // The groups are an optional '0' for zero fill, the width digits and the conversion letter. A
    // '%' conversion ignores them, so "%5%" also gives one '%'.
    static const QRegularExpression placeholder(u"%(0?)(\\d*)([dus%])"_s);
    QString result;
    qsizetype last = 0;
    qsizetype next = 0;
    for (auto it = placeholder.globalMatch(format); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The literal text between the previous placeholder and this one is copied as it is.
        result += QStringView(format).mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        if (match.captured(3) == u"%") {
            result += u'%';
            continue;
        }
        // Once args run out, the value is an empty string, which is still padded to the width.
        const QString value = next < args.size() ? args[next++] : QString();
        const int width = match.captured(2).toInt();
        const QChar fill = match.captured(1).isEmpty() ? u' ' : u'0';
        // rightJustified never truncates, so a value longer than the width stays whole. For
        // example, "%02d" with "5" gives "05".
        result += value.rightJustified(width, fill);
    }
    result += QStringView(format).mid(last);
    return result;
}
