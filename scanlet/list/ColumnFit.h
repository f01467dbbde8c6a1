// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/list/ListSettings.h"

class QFontMetrics;

// The built-in column widths were chosen for a small bitmap font; with the desktop's font they
// would cut sizes and dates short. Widens each default column to its header and a typical value.
// Only for widths the user never stored: a width once set is kept as it is.
void FitDefaultColumnWidths(CListSettings::ColumnWidths &widths, const QFontMetrics &metrics);
