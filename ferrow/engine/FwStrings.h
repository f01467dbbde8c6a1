// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The copy tool's texts, by their string numbers.
enum FwStringId : int {
    IDS_SUMMARY_FILES = 40103,      // "%d file(s), %sKB"
    IDS_SUMMARY_NO_MISMATCH = 40104,
    IDS_SUMMARY_MISMATCHED = 40105,
    IDS_CANCELED = 40106,
    IDS_ERROR_NOTE = 40107,         // "  *** Error(%d)"
    IDS_SUMMARY_TREES = 40108,
    IDS_CONFIRM_DELETE = 40109,
    IDS_SUMMARY_REMOVED = 40111,
    IDS_CALCULATING = 40114,
    IDS_REMAINING = 40115,
    IDS_ENV_NOT_FOUND = 40121,
    IDS_MAX_CHARS = 61716,          // "%1": Qt-style, fill with QString::arg
    IDS_POSITIVE_INTEGER = 61719,
};

// The text of id; empty for an unknown id. Printf-style placeholders are kept as they stand:
// fill them with FormatFwString.
QString LoadFwString(int id);
// LoadFwString(id) with %d, %u, %s and %2d / %02d filled from args in order.
QString FormatFwString(int id, const QStringList &args);
