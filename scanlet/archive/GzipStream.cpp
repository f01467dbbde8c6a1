// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/archive/GzipStream.h"

#include <archive.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <isa-l/igzip_lib.h>
#include <unistd.h>

namespace {

constexpr size_t INPUT_BLOCK = 128 * 1024;
constexpr size_t OUTPUT_BLOCK = 128 * 1024;

la_ssize_t ReadCallback(archive *a, void *stream, const void **block)
{
    return la_ssize_t(static_cast<CGzipStream *>(stream)->Read(a, block));
}

bool StartsMember(const unsigned char *bytes)
{
    return bytes[0] == 0x1f && bytes[1] == 0x8b;
}

} // namespace

CGzipStream::CGzipStream(int fd) : m_fd(fd), m_pState(std::make_unique<inflate_state>())
{
    m_in.resize(INPUT_BLOCK);
    m_out.resize(OUTPUT_BLOCK);
    isal_inflate_init(m_pState.get());
    m_pState->crc_flag = ISAL_GZIP; // header parsed, CRC and length checked at each member's end
    m_pState->next_in = m_in.data();
    m_pState->avail_in = 0;
}

CGzipStream::~CGzipStream() = default;

bool CGzipStream::IsGzip(int fd)
{
    unsigned char magic[2] = {};
    ssize_t n;
    do {
        n = ::pread(fd, magic, sizeof magic, 0);
    } while (n < 0 && errno == EINTR);
    return n == ssize_t(sizeof magic) && StartsMember(magic);
}

int CGzipStream::OpenOn(archive *a)
{
    return archive_read_open(a, this, nullptr, ReadCallback, nullptr);
}

// Keeps what is left of the input and reads more behind it; false with the error set on a.
bool CGzipStream::FillInput(archive *a)
{
    if (m_bInputEnd)
        return true;
    const size_t left = m_pState->avail_in;
    if (left > 0 && m_pState->next_in != m_in.data())
        std::memmove(m_in.data(), m_pState->next_in, left);
    ssize_t n;
    do {
        n = ::read(m_fd, m_in.data() + left, m_in.size() - left);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        archive_set_error(a, errno, "Read error");
        return false;
    }
    m_bInputEnd = n == 0;
    m_pState->next_in = m_in.data();
    m_pState->avail_in = uint32_t(left + size_t(n));
    return true;
}

// After a member has ended: another one follows (true, the inflater reset for it) or the stream
// ends here (true, m_bEnd set); false on a read error.
bool CGzipStream::StartNextMember(archive *a)
{
    while (m_pState->avail_in < 2 && !m_bInputEnd) {
        if (!FillInput(a))
            return false;
    }
    if (m_pState->avail_in < 2 || !StartsMember(m_pState->next_in)) {
        m_bEnd = true;
        return true;
    }
    unsigned char *next = m_pState->next_in;
    const uint32_t avail = m_pState->avail_in;
    isal_inflate_reset(m_pState.get());
    m_pState->crc_flag = ISAL_GZIP;
    m_pState->next_in = next;
    m_pState->avail_in = avail;
    return true;
}

long CGzipStream::Read(archive *a, const void **block)
{
    *block = m_out.data();
    for (;;) {
        if (m_pState->block_state == ISAL_BLOCK_FINISH && !StartNextMember(a))
            return -1;
        if (m_bEnd)
            return 0;
        if (m_pState->avail_in == 0 && !m_bInputEnd && !FillInput(a))
            return -1;
        const uint32_t inputBefore = m_pState->avail_in;
        m_pState->next_out = m_out.data();
        m_pState->avail_out = uint32_t(m_out.size());
        const int result = isal_inflate(m_pState.get());
        if (result < 0) {
            archive_set_error(a, EILSEQ, result == ISAL_INCORRECT_CHECKSUM
                                  ? "Damaged gzip data (checksum)" : "Damaged gzip data");
            return -1;
        }
        const size_t produced = m_out.size() - m_pState->avail_out;
        if (produced > 0)
            return long(produced);
        if (m_pState->block_state == ISAL_BLOCK_FINISH || m_pState->avail_in != inputBefore)
            continue;
        // Nothing taken and nothing given: the inflater needs more input than there is.
        if (m_bInputEnd || inputBefore == m_in.size()) {
            archive_set_error(a, EILSEQ, "Truncated gzip input");
            return -1;
        }
        if (!FillInput(a))
            return -1;
    }
}
