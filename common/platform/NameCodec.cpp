// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/platform/NameCodec.h"

#include <cstring>

namespace Platform {

namespace {
constexpr char16_t ESCAPE_BASE = 0xDC00; // lone low surrogates U+DC80..U+DCFF carry raw bytes

// Length of the valid UTF-8 sequence at p (1..4) and its code point, or 0 when invalid.
int DecodeSequence(const unsigned char *p, qsizetype left, char32_t &cp)
{
    const unsigned char b = p[0];
    int len;
    char32_t min;
    if (b < 0x80) { cp = b; return 1; }
    // Lead bytes 110xxxxx, 1110xxxx and 11110xxx start 2-, 3- and 4-byte sequences; a continuation
    // byte (0x80..0xBF) or 0xF8..0xFF in lead position is invalid.
    if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; min = 0x10000; }
    else return 0;
    // A sequence cut off by the end of the name is invalid, so only its lead byte is escaped and
    // the following bytes are decoded on their own.
    if (left < len)
        return 0;
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}
} // namespace

qsizetype DecodeNameInto(const char *bytes, qsizetype length, char16_t *out, qsizetype capacity)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    qsizetype n = 0;
    for (qsizetype i = 0; i < length;) {
        char32_t cp;
        int len = DecodeSequence(p + i, length - i, cp);
        if (len == 0) {
            // Only bytes 0x80..0xFF can fail to decode, since ASCII always decodes, so the escape
            // lands in U+DC80..U+DCFF: a stray 0xE9 becomes U+DCE9, and EncodeName turns that back
            // into the byte 0xE9.
            cp = ESCAPE_BASE + p[i];
            len = 1;
        }
        // Code points from U+10000 need a surrogate pair: U+1F600 minus 0x10000 is 0xF600, giving
        // 0xD800 + 0x3D = D83D and 0xDC00 + 0x200 = DE00.
        const qsizetype units = cp >= 0x10000 ? 2 : 1;
        // On -1 the units before the one that did not fit are already in out.
        if (n + units > capacity)
            return -1;
        if (units == 2) {
            out[n++] = char16_t(0xD800 + ((cp - 0x10000) >> 10));
            out[n++] = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out[n++] = char16_t(cp);
        }
        i += len;
    }
    return n;
}

QString DecodeName(const char *bytes, qsizetype length)
{
    QString name(length, Qt::Uninitialized); // never more units than bytes
    // Every byte decodes to at most one unit (a 4-byte sequence gives two), so a capacity of
    // length always suffices and -1 cannot come back here.
    const qsizetype n = DecodeNameInto(bytes, length, reinterpret_cast<char16_t *>(name.data()), length);
    name.truncate(n);
    return name;
}

QString DecodeName(const QByteArray &bytes)
{
    return DecodeName(bytes.constData(), bytes.size());
}

QByteArray EncodeName(const char16_t *name, qsizetype length)
{
    QByteArray out;
    // A surrogate pair (two units) becomes four bytes and any other unit at most three, so this is
    // enough for every name.
    out.reserve(length * 3);
    for (qsizetype i = 0; i < length; ++i) {
        char32_t cp = name[i];
        // Escaped bytes are restored before the pair check, which would otherwise treat them as
        // stray surrogates.
        if (cp >= 0xDC80 && cp <= 0xDCFF) {
            out.append(char(cp - ESCAPE_BASE)); // an escaped raw byte
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (name[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD; // a stray surrogate cannot come from a decoded name
        }
        // U+0080..U+07FF take two bytes, U+0800..U+FFFF three and the rest four; a replaced stray
        // surrogate becomes EF BF BD.
        if (cp < 0x80) {
            out.append(char(cp));
        } else if (cp < 0x800) {
            out.append(char(0xC0 | (cp >> 6)));
            out.append(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.append(char(0xE0 | (cp >> 12)));
            out.append(char(0x80 | ((cp >> 6) & 0x3F)));
            out.append(char(0x80 | (cp & 0x3F)));
        } else {
            out.append(char(0xF0 | (cp >> 18)));
            out.append(char(0x80 | ((cp >> 12) & 0x3F)));
            out.append(char(0x80 | ((cp >> 6) & 0x3F)));
            out.append(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

QByteArray EncodeName(const QString &name)
{
    return EncodeName(reinterpret_cast<const char16_t *>(name.utf16()), name.size());
}

} // namespace Platform
