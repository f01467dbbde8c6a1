// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Display data of one entry, filled the first time the entry is drawn. The type text and the
// icon are shared per MIME type in the type cache; on Linux the display name is the entry's
// own name, so neither string is kept per entry.
struct ShellInfo {
    qint32 iconIndex = -1;   // record in the type cache; -1 until first drawn
    qint32 imageIndex = -1;  // the entry's own image (thumbnails), -1 while none
};
