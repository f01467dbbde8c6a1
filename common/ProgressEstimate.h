// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The steps of a progress bar that shows a share of bytes.
constexpr int PROGRESS_RANGE = 256;

// doneBytes / totalBytes in steps of 1 / PROGRESS_RANGE, for any 64-bit sizes; PROGRESS_RANGE
// when the total is 0 (nothing to do is all done) or more is done than expected.
int ProgressPosition(quint64 totalBytes, quint64 doneBytes);

// format ("%2d:%02d ..." style, FormatPrintf) filled with the minutes and seconds left for a run
// that has done doneBytes of totalBytes in elapsedMs, at the rate so far. Empty until at least
// 1 KB is done and the total is known, and when less than a millisecond remains.
QString RemainingTimeText(const QString &format, qint64 elapsedMs, quint64 totalBytes, quint64 doneBytes);
