// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>
#include <span>

// The kinds of listing the view shows; each has a fixed column set.
enum ListKind : int {
    LK_NONE = -1,
    LK_FILES = 0,
    LK_FILES_WITH_USE = 1,
    LK_EXPANDED = 2,
    LK_DRIVES = 3,
    LK_ARCHIVE = 4,
};

// Column keys: index into the stored widths, identity of a column across kinds.
enum ColumnKey : int {
    CK_NAME = 0,
    CK_SIZE,
    CK_TYPE,
    CK_DATE,
    CK_ATTRIBUTES,
    CK_USE,
    CK_FOLDER,
    CK_DRIVE_NAME,
    CK_DRIVE_TYPE,
    CK_TOTAL,
    CK_FREE,
    CK_CLUSTER,
    CK_PACKED,
    CK_RATIO,
};

struct ColumnInfo {
    int nHeaderId;          // text number (SlStrings.h)
    Qt::Alignment align;
    int nSortKey;           // CFindData sort key; 0: no order of its own
    bool bReversed;         // the first click sorts descending (largest, newest first)
};

const ColumnInfo &GetColumnInfo(int key);
// The keys of a kind's columns in their default order; empty for LK_NONE or an unknown kind.
std::span<const int> ColumnKeysOfKind(int kind);
// Position of key in kind's columns, or -1.
int ColumnPosition(int kind, int key);
