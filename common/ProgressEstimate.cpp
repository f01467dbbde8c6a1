// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ProgressEstimate.h"

#include "common/PrintfText.h"

int ProgressPosition(quint64 totalBytes, quint64 doneBytes)
{
    if (totalBytes == 0)
        return PROGRESS_RANGE;
    doneBytes = qMin(doneBytes, totalBytes);
    // Scale both down until done * 256 fits in 64 bits.
    while (totalBytes > (~quint64(0) >> 8)) {
        totalBytes >>= 1;
        doneBytes >>= 1;
    }
    return static_cast<int>(doneBytes * PROGRESS_RANGE / totalBytes);
}

QString RemainingTimeText(const QString &format, qint64 elapsedMs, quint64 totalBytes, quint64 doneBytes)
{
    // Kilobytes in 64 bits: 32 would wrap past 2 TB and give nonsense for very large runs.
    const qint64 totalKB = static_cast<qint64>(totalBytes / 1024);
    const qint64 doneKB = static_cast<qint64>(doneBytes / 1024);
    if (totalKB <= 0 || doneKB <= 0 || elapsedMs < 0)
        return {};
    // Floating point: elapsed times kilobytes can pass 64 bits on multi-terabyte runs.
    const double remaining = static_cast<double>(elapsedMs) * static_cast<double>(totalKB - doneKB)
        / static_cast<double>(doneKB);
    if (remaining < 1.0)
        return {};
    const qint64 remainingMs = static_cast<qint64>(remaining);
    return FormatPrintf(format, {QString::number(remainingMs / 60000), QString::number(remainingMs / 1000 % 60)});
}
