// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/thumbs/SlThumbMaker.h"

#include "common/PictureLimits.h"
#include "common/platform/FileHandle.h"
#include "scanlet/thumbs/SlThumbCache.h"

#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QSet>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A file read with pread through the platform layer, so that a reader blocked in a hostile
// file can be stopped: once cancel is raised every read fails and the decoder gives up.
// Keeps the furthest offset read, which tells whether the decoder needed the whole file.
class CancelableFile : public QIODevice
{
public:
    explicit CancelableFile(const std::atomic_bool *cancel) : m_pCancel(cancel) {}

    bool Open(const QString &path)
    {
        struct stat st;
        if (!m_file.OpenRead(path) || ::fstat(m_file.Descriptor(), &st) != 0)
            return false;
        m_nSize = st.st_size;
        return open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return m_nSize; }
    bool isSequential() const override { return false; }
    bool IsCancelled() const { return m_bCancelled; }
    bool WasReadToEnd() const { return m_nFurthest >= m_nSize; }
    void ForgetFurthest() { m_nFurthest = 0; }

    // Whether the last bytes of the file hold a JPEG end-of-image marker.
    bool TailHasJpegEnd() const
    {
        char tail[8192];
        const qint64 want = std::min<qint64>(sizeof(tail), m_nSize);
        const ssize_t got = ::pread(m_file.Descriptor(), tail, size_t(want), m_nSize - want);
        for (ssize_t i = got - 2; i >= 0; --i)
            if (tail[i] == char(0xFF) && tail[i + 1] == char(0xD9))
                return true;
        return false;
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_pCancel && m_pCancel->load(std::memory_order_relaxed)) {
            m_bCancelled = true;
            return -1;
        }
        ssize_t got;
        do
            got = ::pread(m_file.Descriptor(), data, size_t(maxSize), pos());
        while (got < 0 && errno == EINTR);
        if (got < 0)
            return -1;
        m_nFurthest = std::max(m_nFurthest, pos() + got);
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    Platform::FileHandle m_file;
    const std::atomic_bool *m_pCancel;
    qint64 m_nSize = 0;
    qint64 m_nFurthest = 0;
    bool m_bCancelled = false;
};

const QSet<QString> &PictureMimeNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const QByteArray &name : QImageReader::supportedMimeTypes())
            set.insert(QString::fromLatin1(name));
        // Drawings are programs more than pictures: drawing a hostile one can take any time,
        // and nothing can stop it half-way. They keep their type's icon.
        set.remove(u"image/svg+xml"_s);
        set.remove(u"image/svg+xml-compressed"_s);
        return set;
    }();
    return names;
}

// JPEG decodes at 1/2, 1/4 or 1/8 of its size for almost nothing: ask for the smallest of
// those that is still at least maxSide, and scale the rest smoothly ourselves. A quality below
// 50 is what lets the JPEG reader shrink while decoding.
void AskForReducedDecode(QImageReader &reader, QSize size, int maxSide)
{
    int denominator = 8;
    while (denominator > 1 && std::max(size.width(), size.height()) / denominator < maxSide)
        denominator /= 2;
    if (denominator == 1)
        return;
    reader.setQuality(49);
    reader.setScaledSize(QSize(size.width() / denominator, size.height() / denominator));
}

// Whether a file of this format may be handed to its decoder: a JPEG within the scan and memory
// limits, a drawing that refers to nothing outside itself.
bool IsWithinLimits(CancelableFile &file, const QByteArray &format)
{
    if (format == "svgz")
        return false; // compressed: what it refers to cannot be seen without unpacking it
    if (format == "svg") {
        const bool ok = file.size() <= SlThumb::MAX_SVG_BYTES && !SvgHasExternalReferences(file.readAll());
        file.seek(0);
        return ok;
    }
    if (format != "jpeg")
        return true;
    const JpegLayout layout = ReadJpegLayout(file, SlThumb::MAX_JPEG_SCANS);
    file.ForgetFurthest();
    return layout.nScans <= SlThumb::MAX_JPEG_SCANS
        && !(layout.bProgressive && ProgressiveCoefficientBytes(layout) > SlThumb::MAX_PROGRESSIVE_BYTES);
}

} // namespace

namespace SlThumb {

bool IsPictureName(const QString &name)
{
    static const QMimeDatabase db;
    const QList<QMimeType> types = db.mimeTypesForFileName(name);
    return !types.isEmpty() && PictureMimeNames().contains(types.first().name());
}

Made MakePicture(const QString &path, int maxSide, const std::atomic_bool *cancel, QImage &out)
{
    CancelableFile file(cancel);
    if (!file.Open(path))
        return Made::NoPicture; // unreadable now (rights, vanished): not the picture's fault
    if (file.size() == 0 || file.size() > MAX_FILE_BYTES)
        return Made::Failed;
    const QByteArray format = QImageReader::imageFormat(&file);
    file.seek(0);
    const bool allowed = IsWithinLimits(file, format);
    if (file.IsCancelled())
        return Made::Cancelled;
    if (!allowed)
        return Made::Failed;
    QImageReader reader(&file, format);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (file.IsCancelled())
        return Made::Cancelled;
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > MAX_PIXELS)
        return Made::Failed;
    const bool jpeg = reader.format() == "jpeg";
    if (jpeg)
        AskForReducedDecode(reader, size, maxSide);
    QImage image = reader.read();
    if (file.IsCancelled())
        return Made::Cancelled;
    if (image.isNull())
        return Made::Failed;
    // A cut-off JPEG still decodes (the rest grey): the decoder ran out of data without
    // finding the end marker.
    if (jpeg && file.WasReadToEnd() && !file.TailHasJpegEnd())
        return Made::Failed;
    if (image.width() > maxSide || image.height() > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    out = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                  : image.convertToFormat(QImage::Format_RGB32);
    return Made::Picture;
}

Made CachedPicture(const CSlThumbCache &cache, const SlThumbSource &source,
                   const std::atomic_bool *cancel, QImage &out, bool *recordLater)
{
    if (recordLater)
        *recordLater = false;
    out = cache.Read(source);
    if (!out.isNull())
        return Made::Picture;
    const bool inCache = cache.Contains(source.strPath);
    if (!inCache && cache.IsFailed(source))
        return Made::Failed;
    const Made made = MakePicture(source.strPath, CSlThumbCache::NORMAL_SIZE, cancel, out);
    if (inCache)
        return made; // pictures of the cache's own files are never written back into it
    if (recordLater)
        *recordLater = made == Made::Picture || made == Made::Failed;
    else
        Record(cache, source, made, out);
    return made;
}

void Record(const CSlThumbCache &cache, const SlThumbSource &source, Made made, const QImage &picture)
{
    if (made == Made::Picture)
        cache.Write(source, picture);
    else if (made == Made::Failed)
        cache.MarkFailed(source);
}

QImage MakeTile(const QImage &picture, const QColor &background)
{
    QImage tile(TILE_WIDTH, TILE_HEIGHT, QImage::Format_RGB32);
    tile.fill(background);
    QImage fitted = picture;
    if (picture.width() > TILE_WIDTH || picture.height() > TILE_HEIGHT)
        fitted = picture.scaled(TILE_WIDTH, TILE_HEIGHT, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&tile);
    painter.drawImage((TILE_WIDTH - fitted.width()) / 2, (TILE_HEIGHT - fitted.height()) / 2, fitted);
    return tile;
}

} // namespace SlThumb
