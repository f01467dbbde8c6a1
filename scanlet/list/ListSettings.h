// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <array>

class CProfileStore;

// The part of the browser's settings record that the list view reads and changes. The shell's
// record (BrowserSettings) derives from it and loads and saves it with the rest.
struct CListSettings
{
    static constexpr int COLUMN_KEYS = 14;
    static constexpr int LIST_KINDS = 5;
    static constexpr int ORDER_SLOTS = 8;
    using ColumnWidths = std::array<int, COLUMN_KEYS>;
    using ColumnOrder = std::array<int, ORDER_SLOTS>;

    QString m_strBrowseFolder;      // "BrowseFolder": the folder the list view last listed
    int m_nViewStyle = 1;           // "ViewStyle": bits 0x3 mode, 0x8 Real Name, 0x10 full row, 0x20 dot files
    int m_nHistoryCount = 10;       // "HistoryCount" (the copy tool's): list lengths
    QStringList m_aThumb;           // history list "Thumb": folders shown as thumbnails
    ColumnWidths m_anColumnWidth = DefaultColumnWidths();     // "ColumnWidth", by column key
    std::array<ColumnOrder, LIST_KINDS> m_anColumnOrder = DefaultColumnOrders(); // "ColumnOrder"
    bool m_bColumnWidthsStored = false; // the store held "ColumnWidth"

    static ColumnWidths DefaultColumnWidths();
    static std::array<ColumnOrder, LIST_KINDS> DefaultColumnOrders();

    // "ColumnWidth" is read whatever its length (at most 14 values); a "ColumnOrder" of any
    // other length than 160 bytes is ignored.
    void LoadColumns(const CProfileStore &store);
    void SaveColumns(CProfileStore &store) const;
};

// View style bits.
constexpr int VIEWSTYLE_MODE_MASK = 0x3; // 0 large icons, 1 details
constexpr int VIEWSTYLE_REAL_NAME = 0x8;
constexpr int VIEWSTYLE_FULL_ROW = 0x10;
constexpr int VIEWSTYLE_SHOW_HIDDEN = 0x20; // names beginning with '.' are shown (Ctrl+H)
