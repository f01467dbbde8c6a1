// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace Platform {

// File names are bytes on Linux. They are decoded as UTF-8; a byte that is not part of a valid
// sequence becomes the lone surrogate U+DC80 + byte, so every name round-trips exactly.
QString DecodeName(const char *bytes, qsizetype length);
QString DecodeName(const QByteArray &bytes);
// Writes the UTF-16 of the name into out (capacity units); returns the length, or -1 when the
// name does not fit. Lets listings fill fixed buffers without a heap string.
qsizetype DecodeNameInto(const char *bytes, qsizetype length, char16_t *out, qsizetype capacity);
QByteArray EncodeName(const QString &name);
QByteArray EncodeName(const char16_t *name, qsizetype length);

} // namespace Platform
