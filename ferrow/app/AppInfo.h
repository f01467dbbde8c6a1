// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// "ferrow " and the version the build was made from.
QString AppVersionText();
// The short usage printed by -help and by a start without arguments.
QString AppUsageText();
