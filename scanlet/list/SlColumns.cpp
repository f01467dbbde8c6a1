// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlColumns.h"

#include "common/FindData.h"
#include "scanlet/list/SlStrings.h"

#include <array>

namespace {

// Both alignments add vertical centring, so cell text sits in the middle of the row height on
// either side.
constexpr Qt::Alignment LEFT = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment RIGHT = Qt::AlignRight | Qt::AlignVCenter;

// Entry i must describe column key i, because GetColumnInfo indexes this table by key, so the rows
// keep the enum's order; columns with sort key 0 take no order of their own, and the drive kind
// reuses the name and type headers under its own keys.
const std::array<ColumnInfo, 14> COLUMNS = {{
    {IDS_SL_HEADER_NAME, LEFT, SORT_NAME, false},
    {IDS_SL_HEADER_SIZE, RIGHT, SORT_SIZE, true},
    {IDS_SL_HEADER_TYPE, LEFT, SORT_EXT, false},
    {IDS_SL_HEADER_DATE, LEFT, SORT_DATE, true},
    {IDS_SL_HEADER_ATTRIBUTES, LEFT, SORT_ATTR, false},
    {IDS_SL_HEADER_USE, RIGHT, 0, true}, // by the folders' percentages (SortRows), highest first
    {IDS_SL_HEADER_FOLDER, LEFT, SORT_SUBPATH, false},
    {IDS_SL_HEADER_NAME, LEFT, 0, false},
    {IDS_SL_HEADER_TYPE, LEFT, 0, false},
    {IDS_SL_HEADER_TOTAL, RIGHT, 0, false},
    {IDS_SL_HEADER_FREE, RIGHT, 0, false},
    {IDS_SL_HEADER_CLUSTER, RIGHT, 0, false},
    {IDS_SL_HEADER_PACKED, RIGHT, 0, false},
    {IDS_SL_HEADER_RATIO, RIGHT, 0, false},
}};

// Each array gives a kind's keys in their default display order; ColumnPosition returns indexes
// into these.
const std::array<int, 5> KIND_FILES = {CK_NAME, CK_SIZE, CK_TYPE, CK_DATE, CK_ATTRIBUTES};
const std::array<int, 6> KIND_WITH_USE = {CK_NAME, CK_SIZE, CK_USE, CK_TYPE, CK_DATE, CK_ATTRIBUTES};
const std::array<int, 6> KIND_EXPANDED = {CK_NAME, CK_FOLDER, CK_SIZE, CK_TYPE, CK_DATE, CK_ATTRIBUTES};
const std::array<int, 5> KIND_DRIVES = {CK_DRIVE_NAME, CK_DRIVE_TYPE, CK_TOTAL, CK_FREE, CK_CLUSTER};
const std::array<int, 8> KIND_ARCHIVE = {CK_NAME, CK_FOLDER, CK_SIZE, CK_PACKED, CK_RATIO,
                                         CK_TYPE, CK_DATE, CK_ATTRIBUTES};

} // namespace

const ColumnInfo &GetColumnInfo(int key)
{
    // A key out of range is clamped, not refused: -1 gives the name column, 20 gives the ratio
    // column.
    return COLUMNS[size_t(qBound(0, key, int(COLUMNS.size()) - 1))];
}

std::span<const int> ColumnKeysOfKind(int kind)
{
    switch (kind) {
    case LK_FILES: return KIND_FILES;
    case LK_FILES_WITH_USE: return KIND_WITH_USE;
    case LK_EXPANDED: return KIND_EXPANDED;
    case LK_DRIVES: return KIND_DRIVES;
    case LK_ARCHIVE: return KIND_ARCHIVE;
    }
    // LK_NONE and any unknown kind fall through to an empty span.
    return {};
}

int ColumnPosition(int kind, int key)
{
    const std::span<const int> keys = ColumnKeysOfKind(kind);
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return int(i);
    // Also -1 for a kind without columns; for example ColumnPosition(LK_FILES_WITH_USE, CK_TYPE)
    // is 3, since the use column sits before the type.
    return -1;
}
