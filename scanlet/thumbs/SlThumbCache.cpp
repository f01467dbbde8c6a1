// SPDX-License-Identifier: GPL-3.0-or-later
// GLib first: its headers use names that Qt's headers would otherwise touch.
#include <glib.h>

#include "scanlet/thumbs/SlThumbCache.h"

#include "common/platform/FileHandle.h"
#include "common/platform/FileIdentity.h"
#include "common/platform/FileSystem.h"
#include "common/platform/NameCodec.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace {

const QString KEY_URI = u"Thumb::URI"_s;
const QString KEY_MTIME = u"Thumb::MTime"_s;
const QString KEY_SIZE = u"Thumb::Size"_s;
const QString KEY_SOFTWARE = u"Software"_s;
const QString SOFTWARE = u"Scanlet"_s;
const QString FAIL_FOLDER = u"fail/scanlet"_s;

// A cached picture larger than this is not one we or a well-behaved program wrote.
constexpr qint64 MAX_CACHED_BYTES = 4 * 1024 * 1024;

// Makes folder and its parents below root, each private to the user.
bool MakePrivateFolders(const QString &root, const QString &rel)
{
    QString path = root;
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).path()); // the cache home itself may be missing
        Platform::CreateDirectory(path, nullptr, 0700);
    }
    for (const QString &part : rel.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        if (!QFileInfo::exists(path))
            Platform::CreateDirectory(path, nullptr, 0700);
    }
    return QFileInfo(path).isDir();
}

// The whole of a small regular file; empty when it is anything else (a fifo where a picture is
// expected never blocks the reader) or larger than limit.
QByteArray ReadSmallFile(const QString &path, qint64 limit)
{
    Platform::FileHandle file;
    if (!file.OpenRead(path))
        return {};
    QByteArray bytes(limit + 1, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 got = file.Read(bytes.data() + total, bytes.size() - total);
        if (got <= 0)
            break;
        total += got;
        if (total > limit)
            return {};
    }
    bytes.truncate(total);
    return bytes;
}

} // namespace

CSlThumbCache::CSlThumbCache(QString root)
    : m_strRoot(std::move(root))
{
}

QString CSlThumbCache::DefaultRoot()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + u"/.cache"_s;
    return base + u"/thumbnails"_s;
}

QByteArray CSlThumbCache::FileUri(const QString &path)
{
    // The cache is shared by name: only GLib's own escaping (which other desktop programs use)
    // gives the same name for every file, from the name's bytes, UTF-8 or not.
    gchar *uri = g_filename_to_uri(Platform::EncodeName(path).constData(), nullptr, nullptr);
    if (!uri)
        return {}; // not an absolute path
    QByteArray result(uri);
    g_free(uri);
    return result;
}

QString CSlThumbCache::FileName(const QString &path)
{
    const QByteArray md5 = QCryptographicHash::hash(FileUri(path), QCryptographicHash::Md5);
    return QString::fromLatin1(md5.toHex()) + u".png"_s;
}

QString CSlThumbCache::NormalPath(const QString &path) const
{
    return m_strRoot + u"/normal/"_s + FileName(path);
}

QString CSlThumbCache::LargePath(const QString &path) const
{
    return m_strRoot + u"/large/"_s + FileName(path);
}

QString CSlThumbCache::FailPath(const QString &path) const
{
    return m_strRoot + u'/' + FAIL_FOLDER + u'/' + FileName(path);
}

bool CSlThumbCache::Contains(const QString &path) const
{
    if (path.startsWith(m_strRoot) && (path.size() == m_strRoot.size() || path[m_strRoot.size()] == u'/'))
        return true;
    // Reached through a link or a bind mount, the path does not show it.
    Platform::FileIdentity root;
    return Platform::GetFileIdentity(m_strRoot, root) && Platform::IsAtOrBelowFolder(path, root);
}

QImage CSlThumbCache::ReadMatching(const QString &file, const SlThumbSource &source, int maxSide) const
{
    QByteArray bytes = ReadSmallFile(file, MAX_CACHED_BYTES);
    if (bytes.isEmpty())
        return {};
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, "png");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maxSide || size.height() > maxSide)
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // The keys may follow the pixel data, so they are checked on the decoded picture.
    if (image.text(KEY_URI).toUtf8() != FileUri(source.strPath))
        return {};
    bool ok = false;
    const qint64 mtime = image.text(KEY_MTIME).toLongLong(&ok);
    if (!ok || mtime != source.nMTime)
        return {};
    return image;
}

QImage CSlThumbCache::Read(const SlThumbSource &source) const
{
    QImage image = ReadMatching(NormalPath(source.strPath), source, NORMAL_SIZE);
    if (image.isNull())
        image = ReadMatching(LargePath(source.strPath), source, LARGE_SIZE);
    return image;
}

bool CSlThumbCache::Store(const QString &folder, const QString &file, const QImage &image) const
{
    if (!MakePrivateFolders(m_strRoot, folder))
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "png"))
        return false;
    // Written under a temporary name (made 0600) and renamed over the old one when complete,
    // so a reader never sees half a picture.
    Platform::FileHandle out;
    if (!out.OpenWrite(file, false))
        return false;
    if (!out.SetMode(0600) || out.Write(bytes.constData(), bytes.size()) != bytes.size()) {
        out.Discard();
        return false;
    }
    return out.Close();
}

bool CSlThumbCache::Write(const SlThumbSource &source, const QImage &thumb) const
{
    if (thumb.isNull() || thumb.width() > NORMAL_SIZE || thumb.height() > NORMAL_SIZE)
        return false;
    QImage image = thumb;
    image.setText(KEY_URI, QString::fromUtf8(FileUri(source.strPath)));
    image.setText(KEY_MTIME, QString::number(source.nMTime));
    image.setText(KEY_SIZE, QString::number(source.nSize));
    image.setText(KEY_SOFTWARE, SOFTWARE);
    return Store(u"normal"_s, NormalPath(source.strPath), image);
}

bool CSlThumbCache::IsFailed(const SlThumbSource &source) const
{
    return !ReadMatching(FailPath(source.strPath), source, NORMAL_SIZE).isNull();
}

bool CSlThumbCache::MarkFailed(const SlThumbSource &source) const
{
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    mark.setText(KEY_URI, QString::fromUtf8(FileUri(source.strPath)));
    mark.setText(KEY_MTIME, QString::number(source.nMTime));
    mark.setText(KEY_SOFTWARE, SOFTWARE);
    return Store(FAIL_FOLDER, FailPath(source.strPath), mark);
}
