// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

struct archive;
struct inflate_state;

// A gzip file decompressed for libarchive's tar reader with ISA-L's inflate, which decodes
// several times faster than zlib: listing a compressed tar is all decompression. Members
// written one after another read as one stream, as gzip does; bytes after the last member that
// begin no new member are ignored, as libarchive's own gzip reader does. A damaged or cut
// stream fails the read with a text on the archive.
class CGzipStream
{
public:
    // Reads fd from its current offset; fd stays the caller's and must outlive the stream.
    explicit CGzipStream(int fd);
    ~CGzipStream();
    CGzipStream(const CGzipStream &) = delete;
    CGzipStream &operator=(const CGzipStream &) = delete;

    // The file at fd begins with the gzip magic (read at offset 0; fd's offset is not moved).
    static bool IsGzip(int fd);
    // Opens a for reading the decompressed stream; libarchive's result (ARCHIVE_OK on success).
    int OpenOn(archive *a);
    // libarchive's read callback: the next decompressed block, 0 at the end, -1 on failure.
    long Read(archive *a, const void **block);

private:
    bool FillInput(archive *a);
    bool StartNextMember(archive *a);

    int m_fd;
    std::unique_ptr<inflate_state> m_pState;
    std::vector<unsigned char> m_in;
    std::vector<unsigned char> m_out;
    bool m_bInputEnd = false;
    bool m_bEnd = false;
};
