// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/list/ListSettings.h"

#include <span>

class QFontMetrics;

// The built-in column widths were chosen for a small bitmap font; with the desktop's font they
// would cut sizes and dates short. Widens each default column to its header and a typical value.
// Only for widths the user never stored: a width once set is kept as it is.
void FitDefaultColumnWidths(CListSettings::ColumnWidths &widths, const QFontMetrics &metrics);

// At the first start the columns of keys must fit width (the list's first width) rather than
// run past its edge. The columns a user reads least give up room first: the attributes (down
// to their values), the type (down to its header), the name (to a third of the width), and
// only then the size and the date, whose values are cut last. Nothing changes when they fit.
void FitColumnsToWidth(CListSettings::ColumnWidths &widths, std::span<const int> keys, int width,
                       const QFontMetrics &metrics);
