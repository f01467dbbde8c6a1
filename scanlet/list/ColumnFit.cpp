// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/ColumnFit.h"

#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlStrings.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// Room for the cell margins and the header's sort arrow.
constexpr int PADDING = 24;

QString TypicalValue(int key)
{
    switch (key) {
    case CK_NAME: return u"Project plan 2026.odt"_s;
    case CK_SIZE:
    case CK_PACKED: return u"999,999,999"_s;
    case CK_TYPE: return u"plain text document"_s;
    case CK_DATE: {
        const QLocale locale;
        const QDateTime sample(QDate(2026, 12, 31), QTime(23, 59));
        return locale.toString(sample.date(), QLocale::ShortFormat) + u' '
            + locale.toString(sample.time(), QLocale::ShortFormat);
    }
    case CK_ATTRIBUTES: return u"RHSAC"_s;
    case CK_USE:
    case CK_RATIO: return u"100%"_s;
    case CK_FOLDER: return u"subfolder/"_s;
    case CK_DRIVE_NAME: return u"File System"_s;
    case CK_DRIVE_TYPE: return u"ext4 (/dev/sda1)"_s;
    case CK_TOTAL:
    case CK_FREE: return u"1,000,000MB"_s;
    case CK_CLUSTER: return u"4,096"_s;
    default: return {};
    }
}

} // namespace

void FitDefaultColumnWidths(CListSettings::ColumnWidths &widths, const QFontMetrics &metrics)
{
    for (int key = 0; key < CListSettings::COLUMN_KEYS; ++key) {
        const int header = metrics.horizontalAdvance(LoadSlString(GetColumnInfo(key).nHeaderId));
        const int value = metrics.horizontalAdvance(TypicalValue(key));
        int &width = widths[size_t(key)];
        width = std::max(width, std::max(header, value) + PADDING);
    }
}
