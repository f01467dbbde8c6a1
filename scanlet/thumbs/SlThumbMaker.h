// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <atomic>

class CSlThumbCache;
struct SlThumbSource;

// Making one picture of a file's contents, on any thread.
namespace SlThumb {

constexpr int TILE_WIDTH = 96;
constexpr int TILE_HEIGHT = 80;
// Limits checked before anything is decoded: a file or a declared picture beyond them is
// refused (and recorded as failed), so a hostile header cannot make the loader allocate
// gigabytes or decode for seconds.
constexpr qint64 MAX_FILE_BYTES = 256LL * 1024 * 1024;
constexpr qint64 MAX_PIXELS = 120LL * 1000 * 1000;
// A JPEG's decoder cannot be stopped half-way, and its buffers lie outside the picture's: a
// progressive one holds every coefficient until its last scan, and each scan costs a pass.
constexpr int MAX_JPEG_SCANS = 48;
constexpr quint64 MAX_PROGRESSIVE_BYTES = 64ULL * 1024 * 1024;
// A drawing is read whole to look for references to other files.
constexpr qint64 MAX_SVG_BYTES = 4LL * 1024 * 1024;

enum class Made {
    Picture,   // out holds the picture
    NoPicture, // not a picture we can read (by its name); nothing is recorded
    Failed,    // a picture that cannot be read, truncated or beyond the limits
    Cancelled, // cancel was raised; nothing is recorded
};

// Whether a file of this name is a picture type the image readers know (by name only).
bool IsPictureName(const QString &name);

// Decodes the file at path into a picture of at most maxSide pixels on its longer side (never
// enlarged). Reads through the platform layer (no fifo or device is ever opened, a link is
// not followed). A raised cancel ends the reading at the next block.
Made MakePicture(const QString &path, int maxSide, const std::atomic_bool *cancel, QImage &out);

// The cached picture of source, or a new one made and stored (failures recorded). Returns
// Picture with out set, NoPicture, Failed or Cancelled as MakePicture. With recordLater the
// new picture or failure is not stored: *recordLater tells whether the caller is to Record it.
Made CachedPicture(const CSlThumbCache &cache, const SlThumbSource &source,
                   const std::atomic_bool *cancel, QImage &out, bool *recordLater = nullptr);
// Stores what CachedPicture made of source: a picture in the cache, a failure as such.
void Record(const CSlThumbCache &cache, const SlThumbSource &source, Made made, const QImage &picture);

// picture scaled down to fit and centred on a TILE_WIDTH x TILE_HEIGHT tile of background.
QImage MakeTile(const QImage &picture, const QColor &background);

} // namespace SlThumb
