// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The file a thumbnail stands for: a cached picture is trusted only while the file's
// modification time (whole seconds) is still the one recorded with it.
struct SlThumbSource {
    QString strPath;
    qint64 nMTime = 0;
    quint64 nSize = 0;
};

// The per-user thumbnail cache shared with other desktop programs:
// <root>/normal/<md5 of the file URI>.png (128 pixels), <root>/large/ (256, read only) and
// <root>/fail/scanlet/ for files that could not be made into one, so a broken file is tried once.
// Folders are made 0700 and files 0600, written under a temporary name and renamed into place.
// Safe to use from several threads at once (each call stands alone).
class CSlThumbCache
{
public:
    static constexpr int NORMAL_SIZE = 128;
    static constexpr int LARGE_SIZE = 256;

    explicit CSlThumbCache(QString root = DefaultRoot());

    // $XDG_CACHE_HOME/thumbnails, or ~/.cache/thumbnails when that is not set.
    static QString DefaultRoot();
    // The file's URI as the cache keys it: file:// and GLib's percent-encoding of the name's
    // bytes; empty for a relative path.
    static QByteArray FileUri(const QString &path);
    // <md5 hex of the URI>.png
    static QString FileName(const QString &path);

    QString Root() const { return m_strRoot; }
    QString NormalPath(const QString &path) const;
    QString LargePath(const QString &path) const;
    QString FailPath(const QString &path) const;
    // path lies inside the cache: its pictures are never written back into it.
    bool Contains(const QString &path) const;

    // The cached picture (normal size first, else large), null when none matches source.
    QImage Read(const SlThumbSource &source) const;
    // Stores thumb (at most NORMAL_SIZE on each side) with the keys of source.
    bool Write(const SlThumbSource &source, const QImage &thumb) const;
    // source was marked as failed, and has not changed since.
    bool IsFailed(const SlThumbSource &source) const;
    bool MarkFailed(const SlThumbSource &source) const;

private:
    QImage ReadMatching(const QString &file, const SlThumbSource &source, int maxSide) const;
    bool Store(const QString &folder, const QString &file, const QImage &image) const;

    QString m_strRoot;
};
