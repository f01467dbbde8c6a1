// SPDX-License-Identifier: GPL-3.0-or-later
// Lists one folder and prints "size write-time" per entry, the work `find -printf '%s %T@\n'`
// does, so the two can be timed against each other.
#include "common/FindFiles.h"

#include <charconv>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_list FOLDER\n");
        return 2;
    }
    CFindFiles listing;
    if (!listing.ListFolder(QString::fromLocal8Bit(argv[1]), 0, FF_FILES | FF_DIRS)) {
        std::fprintf(stderr, "cannot list %s (error %u)\n", argv[1], Platform::GetLastError());
        return 1;
    }
    static char buffer[1 << 16];
    size_t used = 0;
    for (const CFindData &entry : listing) {
        if (used > sizeof buffer - 64) {
            std::fwrite(buffer, 1, used, stdout);
            used = 0;
        }
        char *p = std::to_chars(buffer + used, buffer + sizeof buffer, entry.m_nFileSize).ptr;
        *p++ = ' ';
        p = std::to_chars(p, buffer + sizeof buffer, entry.m_ftLastWrite).ptr;
        *p++ = '\n';
        used = size_t(p - buffer);
    }
    std::fwrite(buffer, 1, used, stdout);
    return 0;
}
