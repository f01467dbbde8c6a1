// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// What a JPEG's markers declare, read without decoding any picture data.
struct JpegLayout {
    bool bValid = false;       // markers up to the first frame and its scans could be read
    bool bProgressive = false;
    int nWidth = 0;
    int nHeight = 0;
    int nComponents = 0;
    int nScans = 0;            // counted up to maxScans + 1
};

// Walks the JPEG on device from its start (leaves the position at 0). Stops counting scans past
// maxScans. A device that is no JPEG gives bValid false.
JpegLayout ReadJpegLayout(QIODevice &device, int maxScans);

// The decoder's working memory for a progressive JPEG: one 2-byte coefficient per sample of
// every component, held for the whole picture until the last scan (an upper bound).
quint64 ProgressiveCoefficientBytes(const JpegLayout &layout);

// True when an SVG document names anything outside itself: an href or a CSS url() that is not
// a fragment ("#id") or inline data ("data:"), or an @import. Drawing such a file would read
// other files (or ask the network).
bool SvgHasExternalReferences(const QByteArray &svg);
