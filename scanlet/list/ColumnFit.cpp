// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/ColumnFit.h"

#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlStrings.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Room for the cell margins and the header's sort arrow.
constexpr int PADDING = 24;
// The least a shrunk column keeps beside its header text.
constexpr int HEADER_MARGIN = 12;
// Who gives up room first when the columns do not fit: the attributes (a letter or two on
// Linux, so down to their values), then the type and the name (down to their headers), and
// the size and the date last.
constexpr int SHRINK_ORDER[] = {CK_ATTRIBUTES, CK_TYPE, CK_NAME, CK_FOLDER, CK_PACKED, CK_RATIO,
                                CK_USE, CK_SIZE, CK_DATE};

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

int HeaderWidth(int key, const QFontMetrics &metrics)
{
    return metrics.horizontalAdvance(LoadSlString(GetColumnInfo(key).nHeaderId)) + HEADER_MARGIN;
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

void FitColumnsToWidth(CListSettings::ColumnWidths &widths, std::span<const int> keys, int width,
                       const QFontMetrics &metrics)
{
    int total = 0;
    for (int key : keys)
        total += widths[size_t(key)];
    for (int key : SHRINK_ORDER) {
        if (total <= width)
            return;
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            continue;
        int floor = HeaderWidth(key, metrics);
        if (key == CK_NAME)
            floor = std::max(floor, width / 3);
        else if (key == CK_ATTRIBUTES)
            floor = metrics.horizontalAdvance(u"RH"_s) + HEADER_MARGIN;
        int &column = widths[size_t(key)];
        const int given = std::clamp(total - width, 0, std::max(column - floor, 0));
        column -= given;
        total -= given;
    }
}
