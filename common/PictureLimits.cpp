// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PictureLimits.h"

#include <QIODevice>

namespace {

// Bytes of a device read in blocks, one at a time; -1 at the end or on a read error.
class ByteSource
{
public:
    explicit ByteSource(QIODevice &device) : m_device(device) {}

    int Next()
    {
        if (m_nAt == m_block.size()) {
            m_block = m_device.read(64 * 1024);
            m_nAt = 0;
            if (m_block.isEmpty())
                return -1;
        }
        // The cast to quint8 returns bytes 0x80 to 0xFF as 128 to 255 rather than negative values,
        // so -1 can only mean the end of the data.
        return quint8(m_block[m_nAt++]);
    }
    bool Skip(qint64 count)
    {
        for (; count > 0; --count)
            if (Next() < 0)
                return false;
        return true;
    }
    int Word()
    {
        const int high = Next();
        const int low = Next();
        // The high byte comes first: the bytes 0xFF, 0xD8 give 0xFFD8. If either byte is missing,
        // the result is -1.
        return high < 0 || low < 0 ? -1 : high << 8 | low;
    }

private:
    QIODevice &m_device;
    QByteArray m_block;
    qsizetype m_nAt = 0;
};

bool IsStartOfFrame(int marker)
{
    // The excluded codes in this range are not frame headers: 0xC4 defines Huffman tables, 0xC8 is
    // reserved and 0xCC defines arithmetic conditioning.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// After the header of a scan: skips its entropy-coded data (stuffed 0xFF00 and restart
// markers included) and returns the marker that ends it, or -1.
int SkipEntropyData(ByteSource &bytes)
{
    for (int byte = bytes.Next(); byte >= 0; byte = bytes.Next()) {
        if (byte != 0xFF)
            continue;
        int marker = bytes.Next();
        // Extra 0xFF fill bytes may come before a marker's code, so they are skipped.
        while (marker == 0xFF)
            marker = bytes.Next();
        // A 0x00 after 0xFF is a stuffed data byte, and 0xD0 to 0xD7 are restart markers inside
        // the scan. Any other code ends the scan.
        if (marker != 0 && !(marker >= 0xD0 && marker <= 0xD7))
            return marker;
    }
    return -1;
}

bool ReadFrame(ByteSource &bytes, int marker, int length, JpegLayout &layout)
{
    // A length of 8 covers the length word itself (2), precision (1), height (2), width (2) and
    // the component count (1). The first byte read here is the precision, which is discarded.
    if (length < 8 || bytes.Next() < 0)
        return false;
    layout.nHeight = bytes.Word();
    layout.nWidth = bytes.Word();
    layout.nComponents = bytes.Next();
    layout.bProgressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
    // The length - 8 bytes after the count are the per-component specifications, which are
    // skipped.
    return layout.nComponents >= 0 && bytes.Skip(length - 8);
}

bool IsOutside(QByteArrayView value)
{
    value = value.trimmed();
    // An empty value, a fragment or inline data does not count as outside. The "data:" test is
    // case-sensitive.
    return !value.isEmpty() && !value.startsWith('#') && !value.startsWith("data:");
}

// The value that follows prefix's end in text from index on: quoted, or up to the closing
// parenthesis for url(.
QByteArrayView ValueAfter(const QByteArray &text, qsizetype index, char close)
{
    while (index < text.size() && (text[index] == ' ' || text[index] == '\t' || text[index] == '\n'))
        ++index;
    // An opening quote replaces close with that same quote, so a quoted value ends at its matching
    // quote.
    if (index < text.size() && (text[index] == '"' || text[index] == '\''))
        close = text[index++];
    const qsizetype end = text.indexOf(close, index);
    // When close never appears, the value runs to the end of the text.
    return QByteArrayView(text).sliced(index, (end < 0 ? text.size() : end) - index);
}

} // namespace

JpegLayout ReadJpegLayout(QIODevice &device, int maxScans)
{
    JpegLayout layout;
    device.seek(0);
    ByteSource bytes(device);
    // The file must start with the start-of-image marker 0xFFD8. A value of 0 in marker means the
    // next marker still has to be read, and -1 stops the walk.
    bool valid = bytes.Word() == 0xFFD8;
    int marker = valid ? 0 : -1;
    // The loop runs only while nScans <= maxScans, so at most maxScans + 1 scans are counted.
    while (valid && layout.nScans <= maxScans) {
        if (marker == 0) { // the next marker after a segment
            if (bytes.Next() != 0xFF)
                break;
            do
                marker = bytes.Next();
            while (marker == 0xFF);
        }
        // Running out of data or reaching end-of-image (0xD9) leaves valid as it is. A file
        // without an end marker still counts as valid if its frame was read.
        if (marker < 0 || marker == 0xD9)
            break;
        const int length = bytes.Word();
        // Every segment length includes its own 2 bytes, so a smaller value cannot be right.
        if (length < 2) {
            valid = false;
            break;
        }
        if (IsStartOfFrame(marker)) {
            valid = ReadFrame(bytes, marker, length, layout);
            marker = 0;
        } else if (marker == 0xDA) {
            ++layout.nScans;
            valid = bytes.Skip(length - 2);
            // SkipEntropyData has already read the marker that follows the scan, so the next pass
            // skips the 0xFF search.
            marker = SkipEntropyData(bytes);
        } else {
            valid = bytes.Skip(length - 2);
            marker = 0;
        }
    }
    layout.bValid = valid && layout.nWidth > 0 && layout.nHeight > 0;
    device.seek(0);
    return layout;
}

quint64 ProgressiveCoefficientBytes(const JpegLayout &layout)
{
    // The product is computed in 64 bits: 65535 × 65535 × 255 × 2 is about 2.2e12, which 32 bits
    // cannot hold.
    return quint64(layout.nWidth) * quint64(layout.nHeight) * quint64(layout.nComponents) * 2;
}

bool SvgHasExternalReferences(const QByteArray &svg)
{
    // toLower keeps the length unchanged, so an index found in lower also points at the same place
    // in svg.
    const QByteArray lower = svg.toLower();
    // An entity declared with SYSTEM or PUBLIC names an outside resource.
    if (lower.contains("@import") || (lower.contains("<!entity") && (lower.contains("system") || lower.contains("public"))))
        return true;
    // "href" also matches inside "xlink:href". Each search resumes 4 bytes after the previous
    // match.
    for (qsizetype at = lower.indexOf("href"); at >= 0; at = lower.indexOf("href", at + 4)) {
        qsizetype index = at + 4;
        while (index < lower.size() && (lower[index] == ' ' || lower[index] == '\t' || lower[index] == '\n'))
            ++index;
        // Only an '=' after optional blanks makes this an attribute. The value is read from svg in
        // its original case, and an unquoted value ends at a blank.
        if (index < lower.size() && lower[index] == '=' && IsOutside(ValueAfter(svg, index + 1, ' ')))
            return true;
    }
    for (qsizetype at = lower.indexOf("url("); at >= 0; at = lower.indexOf("url(", at + 4))
        if (IsOutside(ValueAfter(svg, at + 4, ')')))
            return true;
    return false;
}
