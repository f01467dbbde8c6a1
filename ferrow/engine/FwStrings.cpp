// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwStrings.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

QString LoadFwString(int id)
{
    switch (id) {
    case IDS_SUMMARY_FILES: return u"%d file(s), %sKB"_s;
    case IDS_SUMMARY_NO_MISMATCH: return u"%d file(s) compared, no mismatch"_s;
    case IDS_SUMMARY_MISMATCHED: return u"%d file(s) compared, %d file(s) mismatched"_s;
    case IDS_CANCELED: return u"*** Canceled"_s;
    case IDS_ERROR_NOTE: return u"  *** Error(%d)"_s;
    case IDS_SUMMARY_TREES: return u"%d file(s), %d tree(s) moved"_s;
    case IDS_CONFIRM_DELETE: return u"\"%s\"内のファイルを削除してもよろしいですか？"_s;
    case IDS_SUMMARY_REMOVED: return u"%d file(s), %sKByte, %d file(s) Removed"_s;
    case IDS_CALCULATING: return u"Calculate total size ..."_s;
    case IDS_REMAINING: return u"%2d:%02d remaining"_s;
    case IDS_ENV_NOT_FOUND: return u"環境変数\"%s\"が見つかりません。"_s;
    case IDS_MAX_CHARS: return u"%1 文字以内で入力してください。"_s;
    case IDS_POSITIVE_INTEGER: return u"正の整数を入力してください。"_s;
    default: return {};
    }
}

QString FormatFwString(int id, const QStringList &args)
{
    static const QRegularExpression placeholder(u"%(0?)(\\d*)([dus%])"_s);
    const QString format = LoadFwString(id);
    QString result;
    qsizetype last = 0;
    qsizetype next = 0;
    for (auto it = placeholder.globalMatch(format); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(format).mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        if (match.captured(3) == u"%") {
            result += u'%';
            continue;
        }
        const QString value = next < args.size() ? args[next++] : QString();
        const int width = match.captured(2).toInt();
        const QChar fill = match.captured(1).isEmpty() ? u' ' : u'0';
        result += value.rightJustified(width, fill);
    }
    result += QStringView(format).mid(last);
    return result;
}
