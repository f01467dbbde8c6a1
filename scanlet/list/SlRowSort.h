// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <vector>

class CFindFiles;
struct CFolderSizeRows;

// Display order of a listing: row -> index of the entry in the listing.
using SlRowOrder = std::vector<quint32>;

// Folders (attribute 0x10, links to folders included) come first whatever the column and
// direction; the rest follows the column's rule: its sort key, the direction flag inverted
// for the reversed columns (Size, Date), names as numbers read ("note2" before "note10").
// Columns without an order keep the listing order.
// With folder sizes (one value per entry), Size orders the folders by their kilobytes and Use
// by their percentage; without them Use has no order.
// Runs on any thread: it sets that thread's sort settings.
SlRowOrder SortRows(const CFindFiles &list, int columnKey, bool directionFlag,
                    const CFolderSizeRows *folders = nullptr);
