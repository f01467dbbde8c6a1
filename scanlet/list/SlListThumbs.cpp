// SPDX-License-Identifier: GPL-3.0-or-later
// The list view's icons and thumbnails: the thumbnail mode's look, the loader runs and the
// list of folders shown as thumbnails.
#include "scanlet/list/SlListThumbs.h"

#include "scanlet/list/SlListView.h"

#include "common/PathText.h"
#include "scanlet/archive/SlArchivePath.h"
#include "scanlet/list/ListSettings.h"
#include "scanlet/list/SlArchiveThumbs.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlIconDelegate.h"
#include "scanlet/list/SlListModel.h"
#include "scanlet/thumbs/SlThumbCache.h"
#include "scanlet/thumbs/SlThumbMaker.h"

#include <QListView>
#include <QScrollBar>
#include <QTableView>
#include <QThread>
#include <QTimer>

namespace {

constexpr int MAX_LOADER_THREADS = 4;
// Rows looked at for the screen: more than any screen shows.
constexpr int MAX_VISIBLE_ROWS = 4000;

} // namespace

CSlListThumbs::CSlListThumbs(CSlListView &view, IListFeatureHost &host)
    : m_view(host)
    , m_strCacheRoot(CSlThumbCache::DefaultRoot())
{
    m_pLoader = new CSlThumbLoader(this);
    connect(m_pLoader, &CSlThumbLoader::Loaded, this, &CSlListThumbs::OnLoaded);
    // The last results may leave far pictures under the cap; once pictures had to go, a run's
    // end keeps only those nearest the screen, whatever size its last batch was.
    connect(m_pLoader, &CSlThumbLoader::Finished, this, [this](quint64 generation) {
        if (generation == m_view.Generation() && !m_view.IsBusy() && m_bTilesDropped)
            DropFarTiles();
    });
    for (QAbstractItemView *item : {static_cast<QAbstractItemView *>(host.IconsView()),
                                    static_cast<QAbstractItemView *>(host.DetailsView())}) {
        connect(item->verticalScrollBar(), &QScrollBar::valueChanged, this, &CSlListThumbs::ServeVisibleLater);
        connect(item->verticalScrollBar(), &QScrollBar::rangeChanged, this, &CSlListThumbs::ServeVisibleLater);
    }
    // A run never outlives its listing.
    connect(&view, &CSlListView::ListingStarted, m_pLoader, &CSlThumbLoader::Stop);
    m_pArchiveThumbs = new CSlArchiveThumbs(this);
    connect(m_pArchiveThumbs, &CSlArchiveThumbs::Loaded, this, &CSlListThumbs::OnLoaded);
    connect(&view, &CSlListView::ListingStarted, m_pArchiveThumbs, &CSlArchiveThumbs::Stop);
    connect(&view, &CSlListView::ListingArrived, this,
            [this](SlListResult &result) { m_aOwnIconEntries = std::move(result.aOwnIconEntries); });
    connect(&view, &CSlListView::ListingShown, this, [this] { StartLoader(); });
    connect(&view, &CSlListView::ThumbnailModeChanged, this, &CSlListThumbs::OnModeChanged);
}

CSlListThumbs::~CSlListThumbs()
{
    m_pLoader->Stop();
}

void CSlListThumbs::OnModeChanged()
{
    ApplyThumbnailLook();
    UpdateThumbList();
}

void CSlListThumbs::ApplyThumbnailLook()
{
    const bool thumbnails = m_view.IsThumbnailMode();
    m_view.Model()->SetThumbnailMode(thumbnails, m_view.Widget()->palette().color(QPalette::Base));
    if (thumbnails) {
        const int text = m_view.Widget()->fontMetrics().height();
        m_view.IconsView()->setIconSize(QSize(SlThumb::TILE_WIDTH, SlThumb::TILE_HEIGHT));
        m_view.IconsView()->setGridSize(QSize(SlThumb::TILE_WIDTH + 16, SlThumb::TILE_HEIGHT + 2 * text + 12));
    } else {
        m_view.IconsView()->setIconSize(QSize(32, 32));
        m_view.IconsView()->setGridSize(CSlIconDelegate::LargeIconGrid(m_view.Widget()->fontMetrics()));
    }
}

void CSlListThumbs::StartLoader(bool screenOnly)
{
    if (m_view.Kind() == LK_ARCHIVE && !screenOnly) {
        StartArchiveThumbs();
        return;
    }
    if (m_view.Kind() == LK_DRIVES || m_view.Kind() == LK_ARCHIVE || !m_view.Model()->g_fileList
        || m_view.Model()->EntryRowCount() == 0)
        return;
    CSlThumbLoader::Job job;
    job.nGeneration = m_view.Generation();
    job.pList = m_view.Model()->g_fileList;
    const SlRowOrder &order = m_view.Model()->RowOrder();
    job.bThumbnails = m_view.IsThumbnailMode();
    if (!screenOnly) {
        m_aTiled.clear();
        m_bTilesDropped = false;
        job.aKnown = ReuseThumbnails();
        // Without thumbnails only a few entries can have an image of their own: no queue over
        // a million rows on this thread.
        if (job.bThumbnails)
            job.aRows.assign(order.begin(), order.end());
        else
            job.aRows = m_aOwnIconEntries;
        if (job.aRows.empty())
            return;
    } else {
        // Pictures were dropped: the screen and a screen's height on each side are served.
        const std::vector<qint32> screen = VisibleEntries();
        if (screen.empty())
            return;
        const int first = m_view.Model()->RowOfEntry(screen.front());
        const int last = m_view.Model()->RowOfEntry(screen.back());
        const int margin = last - first + 1;
        for (int row = std::max(0, first - margin); row <= std::min(last + margin, int(order.size()) - 1); ++row)
            if (m_view.Model()->g_shellInfo[order[size_t(row)]].imageIndex < 0)
                job.aRows.push_back(qint32(order[size_t(row)]));
        if (job.aRows.empty())
            return;
    }
    job.strCacheRoot = m_strCacheRoot;
    job.background = m_view.Widget()->palette().color(QPalette::Base);
    // Decoding pictures is worth every core; desktop entries are few and small.
    job.nThreads = job.bThumbnails ? std::clamp(QThread::idealThreadCount(), 1, MAX_LOADER_THREADS) : 1;
    job.aScreen = VisibleEntries();
    m_pLoader->Start(std::move(job));
}

// The pictures inside an archive shown in thumbnails: their entries are read from the archive.
void CSlListThumbs::StartArchiveThumbs()
{
    const auto &list = m_view.Model()->g_fileList;
    CSlArchiveThumbs::Job job;
    QString inside;
    if (!m_view.IsThumbnailMode() || !list || !SplitArchivePath(m_view.CurrentFolder(), job.strArchive, inside))
        return;
    m_aTiled.clear();
    for (qsizetype i = 0; i < list->GetCount(); ++i) {
        const CFindData &entry = list->GetAt(i);
        if (!entry.IsDirectory() && !entry.IsLink() && SlThumb::IsPictureName(entry.GetName()))
            job.aEntries.emplace_back(list->ArchiveEntryPath(entry), qint32(i));
    }
    if (job.aEntries.empty())
        return;
    job.nGeneration = m_view.Generation();
    job.background = m_view.Widget()->palette().color(QPalette::Base);
    m_pArchiveThumbs->Start(std::move(job));
}

void CSlListThumbs::OnLoaded(quint64 generation, const std::vector<SlThumbResult> &results)
{
    if (generation != m_view.Generation() || m_view.IsBusy())
        return;
    for (const SlThumbResult &result : results) {
        QIcon icon;
        if (!result.tile.isNull())
            icon = QIcon(QPixmap::fromImage(result.tile));
        else if (!result.icon.isNull())
            icon = QIcon(QPixmap::fromImage(result.icon));
        else if (!result.strIconName.isEmpty())
            icon = QIcon::fromTheme(result.strIconName);
        if (icon.isNull())
            continue;
        m_view.Model()->SetEntryImage(result.nEntry, m_view.Model()->AddImage(icon));
        if (!result.tile.isNull()) {
            const CFindData &entry = m_view.Model()->g_fileList->GetAt(result.nEntry);
            m_thumbMemo.insert(m_view.Model()->g_fileList->GetFullPath(result.nEntry),
                               ThumbMemo{entry.m_ftLastWrite, entry.m_nFileSize, icon});
            m_aTiled.push_back(result.nEntry);
        }
    }
    if (qsizetype(m_aTiled.size()) > std::max(m_nMaxTiles, 1))
        DropFarTiles();
}

void CSlListThumbs::DropFarTiles()
{
    // A folder of many thousand photos would otherwise hold all their pictures: those
    // farthest from the screen go, and come back from the cache when scrolled to.
    const std::vector<qint32> screen = VisibleEntries();
    const int centre = screen.empty() ? 0 : m_view.Model()->RowOfEntry(screen[screen.size() / 2]);
    std::sort(m_aTiled.begin(), m_aTiled.end(), [this, centre](qint32 a, qint32 b) {
        return std::abs(m_view.Model()->RowOfEntry(a) - centre) < std::abs(m_view.Model()->RowOfEntry(b) - centre);
    });
    const size_t keep = std::max(size_t(std::max(m_nMaxTiles, 1)) * 3 / 4, screen.size());
    for (size_t i = keep; i < m_aTiled.size(); ++i) {
        m_thumbMemo.remove(m_view.Model()->g_fileList->GetFullPath(m_aTiled[i]));
        m_view.Model()->DropEntryImage(m_aTiled[i]);
    }
    if (m_aTiled.size() > keep) {
        m_aTiled.resize(keep);
        m_bTilesDropped = true;
    }
}

std::vector<qint32> CSlListThumbs::ReuseThumbnails()
{
    std::vector<qint32> known;
    if (!m_view.IsThumbnailMode() || m_strMemoFolder != m_view.CurrentFolder() || m_thumbMemo.isEmpty()) {
        m_thumbMemo.clear();
        m_strMemoFolder = m_view.CurrentFolder();
        return known;
    }
    // Only what is still there and unchanged is kept.
    QHash<QString, ThumbMemo> kept;
    const CSlFindFiles &list = *m_view.Model()->g_fileList;
    for (qsizetype i = 0; i < list.GetCount(); ++i) {
        const CFindData &entry = list.GetAt(i);
        if (entry.IsDirectory())
            continue;
        const QString path = list.GetFullPath(i);
        const auto found = m_thumbMemo.constFind(path);
        if (found == m_thumbMemo.cend() || found->ftLastWrite != entry.m_ftLastWrite
            || found->nSize != entry.m_nFileSize)
            continue;
        m_view.Model()->SetEntryImage(i, m_view.Model()->AddImage(found->tile));
        known.push_back(qint32(i));
        m_aTiled.push_back(qint32(i));
        kept.insert(path, *found);
    }
    m_thumbMemo = std::move(kept);
    return known;
}

void CSlListThumbs::ServeVisibleLater()
{
    // A scroll moves many times a second: the loader is told once the scrolling settled.
    if (m_bServePending || (!m_pLoader->IsRunning() && !m_bTilesDropped))
        return;
    m_bServePending = true;
    QTimer::singleShot(0, this, [this] {
        m_bServePending = false;
        ServeVisibleFirst();
    });
}

void CSlListThumbs::ServeVisibleFirst()
{
    if (m_bTilesDropped && m_view.IsThumbnailMode() && !m_view.IsBusy()) {
        // A run may have taken (and dropped) what the screen shows now: a run of its own.
        const std::vector<qint32> screen = VisibleEntries();
        const bool missing = std::any_of(screen.begin(), screen.end(), [this](qint32 entry) {
            return m_view.Model()->g_shellInfo[size_t(entry)].imageIndex < 0
                && !m_view.Model()->g_fileList->GetAt(entry).IsDirectory();
        });
        if (missing)
            StartLoader(true);
        return;
    }
    if (m_pLoader->IsRunning())
        m_pLoader->ServeFirst(VisibleEntries());
}

std::vector<qint32> CSlListThumbs::VisibleEntries() const
{
    const QAbstractItemView *view = m_view.ItemView();
    const QRect area = view->viewport()->rect();
    int first = -1;
    int last = -1;
    if (view == m_view.DetailsView()) {
        first = m_view.DetailsView()->rowAt(area.top());
        last = m_view.DetailsView()->rowAt(area.bottom());
        if (first >= 0 && last < 0)
            last = m_view.Model()->EntryRowCount() - 1;
    } else {
        // Icons flow left to right: the screen shows every row between the first and the
        // last item found on it.
        const QSize grid = m_view.IconsView()->gridSize().isValid() ? m_view.IconsView()->gridSize() : QSize(32, 32);
        const int stepX = std::max(8, grid.width() / 2);
        const int stepY = std::max(8, grid.height() / 2);
        for (int y = area.top(); y <= area.bottom(); y += stepY)
            for (int x = area.left(); x <= area.right(); x += stepX) {
                const int row = m_view.IconsView()->indexAt(QPoint(x, y)).row();
                if (row < 0)
                    continue;
                first = first < 0 ? row : std::min(first, row);
                last = std::max(last, row);
            }
    }
    std::vector<qint32> entries;
    if (first < 0)
        return entries;
    last = std::min({last, first + MAX_VISIBLE_ROWS, m_view.Model()->EntryRowCount() - 1});
    for (int row = first; row <= last; ++row) {
        const qint64 entry = m_view.Model()->EntryIndex(row);
        if (entry >= 0)
            entries.push_back(qint32(entry));
    }
    return entries;
}

void CSlListThumbs::UpdateThumbList()
{
    if (m_view.Kind() == LK_DRIVES || m_view.CurrentFolder().isEmpty())
        return;
    // Paths compare exactly and by whole components: on Linux /a/B is not /a/b, and /a/b is
    // no ancestor of /a/bc.
    QStringList &list = m_view.Settings().m_aThumb;
    const bool thumbnails = m_view.IsThumbnailMode();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!IsAtOrBelow(m_view.CurrentFolder(), list[i]))
            continue;
        if (list[i] == m_view.CurrentFolder()) {
            list.removeAt(i);
            break;
        }
        if (thumbnails)
            return; // a folder above is already recorded
    }
    if (!thumbnails)
        return;
    const qsizetype count = std::max(0, m_view.Settings().m_nHistoryCount);
    if (list.size() >= count)
        list.resize(count);
    list.prepend(m_view.CurrentFolder());
}
