// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/thumbs/SlThumbLoader.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>
#include <vector>

class CSlArchiveThumbs;
class CSlListView;
class IListFeatureHost;

// Icons and thumbnails of the list: the loader runs over each listing shown, the thumbnail
// mode's look, and the folders recorded as shown in thumbnails. Owned by the view; everything
// here runs on the UI thread.
class CSlListThumbs : public QObject
{
    Q_OBJECT
public:
    // view: whose listing signals are followed; host: everything else asked of it.
    CSlListThumbs(CSlListView &view, IListFeatureHost &host);
    ~CSlListThumbs() override;

    CSlThumbLoader *Loader() const { return m_pLoader; }
    // The thumbnail cache (the desktop's by default).
    void SetCacheRoot(const QString &root) { m_strCacheRoot = root; }
    QString CacheRoot() const { return m_strCacheRoot; }
    // At most this many pictures are kept; those farthest from the screen are dropped and
    // made again (from the cache) when they are scrolled to.
    void SetMaxTiles(int count) { m_nMaxTiles = count; }

private:
    void OnModeChanged();
    void ApplyThumbnailLook();
    void StartLoader(bool screenOnly = false);
    void StartArchiveThumbs();
    void DropFarTiles();
    void OnLoaded(quint64 generation, const std::vector<SlThumbResult> &results);
    void ServeVisibleLater();
    void ServeVisibleFirst();
    std::vector<qint32> VisibleEntries() const;
    void UpdateThumbList();
    std::vector<qint32> ReuseThumbnails();

    IListFeatureHost &m_view;
    CSlThumbLoader *m_pLoader = nullptr;
    CSlArchiveThumbs *m_pArchiveThumbs = nullptr; // pictures inside an archive shown
    QString m_strCacheRoot;
    int m_nMaxTiles = 3000;
    bool m_bServePending = false; // a scroll asked the loader to serve the screen next
    // The tiles of the folder shown, by full path, so that listing it again (a file changed)
    // shows them at once instead of generic tiles until the loader has been round.
    struct ThumbMemo {
        quint64 ftLastWrite = 0;
        quint64 nSize = 0;
        QIcon tile;
    };
    QHash<QString, ThumbMemo> m_thumbMemo;
    QString m_strMemoFolder;
    std::vector<qint32> m_aTiled;  // entries showing a picture of their own
    // The listing's entries that may name an icon of their own (the loader's whole work
    // outside thumbnail mode), as the listing worker found them.
    std::vector<qint32> m_aOwnIconEntries;
    bool m_bTilesDropped = false;  // some were dropped: scrolling may need them again
};
