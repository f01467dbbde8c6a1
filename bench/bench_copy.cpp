// SPDX-License-Identifier: GPL-3.0-or-later
// Copies one file with the shared file operation and the copy tool's default 1024 KB buffer.
#include "common/FTPFileOp.h"
#include "common/FindData.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_copy SOURCE TARGET\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    Platform::FindRecord record;
    if (!Platform::GetFileInfo(source, record)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    CFindData entry;
    entry.SetFromRecord(record);
    entry.SetName(record.cFileName, record.nNameLength);
    CFTPFileOp op;
    op.m_nBufSize = 1024 * 1024;
    if (!op.CopyFile(source, QString::fromLocal8Bit(argv[2]), entry)) {
        std::fprintf(stderr, "copy failed (error %u)\n", Platform::GetLastError());
        return 1;
    }
    return 0;
}
