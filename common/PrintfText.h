// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// format with its printf-style placeholders %d, %u, %s, with a width (%2d) and zero fill (%02d),
// filled from args in order; "%%" gives one '%'. Arguments are already text: a placeholder only
// places and pads its argument. A placeholder without an argument left is filled with nothing.
QString FormatPrintf(const QString &format, const QStringList &args);
