// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/archive/ZipDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint32 SIG_EOCD = 0x06054b50;
constexpr quint32 SIG_ZIP64_LOCATOR = 0x07064b50;
constexpr quint32 SIG_ZIP64_EOCD = 0x06064b50;
constexpr quint32 SIG_CENTRAL = 0x02014b50;
constexpr qint64 EOCD_SIZE = 22;
// The end record is 22 bytes, followed by a comment of at most 65535 bytes, so it always lies
// within this many bytes of the end.
constexpr qint64 EOCD_SEARCH = EOCD_SIZE + 65535;
constexpr qint64 DIRECTORY_MAX = qint64(512) << 20; // a larger directory is not believed

// The quint8 casts keep signed chars from spreading their sign bits; bytes are read little-endian.
quint16 U16(const char *p) { return quint16(quint8(p[0]) | quint8(p[1]) << 8); }
quint32 U32(const char *p) { return quint32(U16(p)) | quint32(U16(p + 2)) << 16; }
quint64 U64(const char *p) { return quint64(U32(p)) | quint64(U32(p + 4)) << 32; }

bool ReadAt(int fd, qint64 offset, qint64 size, QByteArray &out)
{
    out.resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out.data() + done, size_t(size - done), off_t(offset + done));
        // A return of 0 means the file ended before size bytes were read, and it fails just like
        // an error.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Offset and size of the central directory; false when the end record is not found.
bool FindDirectory(int fd, qint64 fileSize, qint64 &offset, qint64 &size)
{
    const qint64 tailSize = std::min(fileSize, EOCD_SEARCH);
    QByteArray tail;
    if (tailSize < EOCD_SIZE || !ReadAt(fd, fileSize - tailSize, tailSize, tail))
        return false;
    // The scan runs backward from the last place where a whole record fits, so the signature
    // nearest the end wins.
    for (qint64 i = tailSize - EOCD_SIZE; i >= 0; --i) {
        const char *p = tail.constData() + i;
        if (U32(p) != SIG_EOCD)
            continue;
        // The directory's start is at offset 16 of the end record and its size at 12; 0xFFFFFFFF
        // in either means that the real value is in the zip64 end record.
        offset = U32(p + 16);
        size = U32(p + 12);
        if (offset != 0xFFFFFFFF && size != 0xFFFFFFFF)
            return true;
        const qint64 eocdAt = fileSize - tailSize + i;
        QByteArray locator;
        QByteArray record;
        // The zip64 locator is the 20 bytes just before the end record, and its offset 8 holds
        // where the zip64 end record lies.
        if (eocdAt < 20 || !ReadAt(fd, eocdAt - 20, 20, locator) || U32(locator.constData()) != SIG_ZIP64_LOCATOR)
            return false;
        const qint64 recordAt = qint64(U64(locator.constData() + 8));
        if (!ReadAt(fd, recordAt, 56, record) || U32(record.constData()) != SIG_ZIP64_EOCD)
            return false;
        // The 56 bytes read cover the zip64 record's directory size at 40 and its offset at 48.
        size = qint64(U64(record.constData() + 40));
        offset = qint64(U64(record.constData() + 48));
        return true;
    }
    return false;
}

// The compressed size from a zip64 extra field, which holds only the fields that overflowed.
quint64 Zip64Packed(const char *extra, qint64 length, bool sizeOverflow, quint64 packed)
{
    qint64 at = 0;
    // The extra data is a run of blocks, each with a 2-byte id and a 2-byte length. In the zip64
    // block, the uncompressed size comes first only when it overflowed; for example, with
    // sizeOverflow the compressed size starts at at + 12.
    while (at + 4 <= length) {
        const quint16 id = U16(extra + at);
        const quint16 len = U16(extra + at + 2);
        if (id == 0x0001) {
            qint64 field = at + 4 + (sizeOverflow ? 8 : 0);
            // The 8 bytes must fit both inside the block's own length and inside the extra data;
            // otherwise 0xFFFFFFFF is kept.
            if (field + 8 <= at + 4 + len && field + 8 <= length)
                return U64(extra + field);
            return packed;
        }
        at += 4 + len;
    }
    return packed;
}

} // namespace

QHash<QByteArray, quint64> ReadZipPackedSizes(int fd)
{
    QHash<QByteArray, quint64> sizes;
    struct stat st = {};
    // Anything but a regular file (a pipe, for example) gives an empty table, because the tail
    // must be read at offsets.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return sizes;
    qint64 offset = 0;
    qint64 size = 0;
    QByteArray dir;
    // The offset + size check stops a directory that would reach past the end of the file from
    // being read.
    if (!FindDirectory(fd, st.st_size, offset, size) || size > DIRECTORY_MAX || offset + size > st.st_size
        || !ReadAt(fd, offset, size, dir))
        return sizes;
    const char *p = dir.constData();
    qint64 at = 0;
    // The loop stops at the first record whose 46-byte fixed part does not fit or that lacks the
    // central signature.
    while (at + 46 <= size && U32(p + at) == SIG_CENTRAL) {
        const char *rec = p + at;
        // In a central record, the compressed size is at 20, the uncompressed size at 24, and the
        // name, extra and comment lengths at 28, 30 and 32.
        quint64 packed = U32(rec + 20);
        const bool sizeOverflow = U32(rec + 24) == 0xFFFFFFFF;
        const qint64 nameLen = U16(rec + 28);
        const qint64 extraLen = U16(rec + 30);
        const qint64 commentLen = U16(rec + 32);
        // The comment length is not checked here: it only moves at forward, and the loop test
        // stops a record that starts past the end.
        if (at + 46 + nameLen + extraLen > size)
            break;
        if (packed == 0xFFFFFFFF)
            packed = Zip64Packed(rec + 46 + nameLen, extraLen, sizeOverflow, packed);
        // The key is the name's raw bytes, not decoded; a name that appears twice keeps the size
        // of its later record.
        sizes.insert(QByteArray(rec + 46, nameLen), packed);
        at += 46 + nameLen + extraLen + commentLen;
    }
    return sizes;
}
