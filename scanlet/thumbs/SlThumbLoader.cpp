// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/thumbs/SlThumbLoader.h"

#include "common/WorkerMailbox.h"
#include "common/platform/FileHandle.h"
#include "common/platform/FileTime.h"
#include "scanlet/thumbs/SlThumbCache.h"
#include "scanlet/thumbs/SlThumbMaker.h"
#include "scanlet/thumbs/SlThumbQueue.h"

#include <QMetaObject>
#include <QMutex>
#include <atomic>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// One run, shared by the UI thread and the run's threads; the last thread to end frees it.
struct CSlThumbLoader::Run {
    CSlThumbLoader::Job job;
    CSlThumbCache cache;
    std::shared_ptr<CWorkerTicket> pTicket; // stopped when the run is; its flag ends the threads

    QMutex mutex;                        // guards everything below
    CSlThumbQueue queue;
    std::vector<SlThumbResult> aPending; // found, not yet delivered
    bool bDeliveryPosted = false;
    int nActive = 0;                     // threads still serving
    bool bEnded = false;                 // every entry served and delivered (UI thread)
};

namespace {

constexpr qint64 DESKTOP_FILE_MAX = 64 * 1024;
constexpr int OWN_ICON_SIZE = 48;
constexpr int LOADER_NICENESS = 4;

qint64 MTimeSeconds(quint64 fileTime)
{
    return qint64(fileTime / 10000000ULL) - qint64(Platform::FILETIME_UNIX_EPOCH_SECONDS);
}

bool IsRegularFile(const CFindData &entry)
{
    return !entry.IsDirectory() && !entry.IsLink()
        && (entry.m_nMode == 0 || S_ISREG(entry.m_nMode));
}

// The Icon key of a desktop entry's main group; empty when it has none.
QString DesktopEntryIcon(const QString &path)
{
    Platform::FileHandle file;
    if (!file.OpenRead(path))
        return {};
    QByteArray text(DESKTOP_FILE_MAX, Qt::Uninitialized);
    const qint64 got = file.Read(text.data(), text.size());
    text.resize(got > 0 ? got : 0);
    bool inMain = false;
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            inMain = line == "[Desktop Entry]";
        else if (inMain && line.startsWith("Icon") && line.mid(4).trimmed().startsWith('='))
            return QString::fromUtf8(line.mid(line.indexOf('=') + 1).trimmed());
    }
    return {};
}

// The entry's own icon outside thumbnail mode: what a desktop entry names.
bool ServeOwnIcon(const CSlFindFiles &list, qint32 index, const std::atomic_bool &stop,
                  SlThumbResult &result)
{
    const CFindData &entry = list.GetAt(index);
    if (!IsRegularFile(entry) || !entry.GetNameView().endsWith(u".desktop"_s)
        || entry.m_nFileSize > quint64(DESKTOP_FILE_MAX))
        return false;
    const QString icon = DesktopEntryIcon(list.GetFullPath(index));
    if (icon.isEmpty())
        return false;
    if (!icon.startsWith(u'/')) {
        if (icon.contains(u'/'))
            return false;
        result.strIconName = icon;
        return true;
    }
    return SlThumb::MakePicture(icon, OWN_ICON_SIZE, &stop, result.icon) == SlThumb::Made::Picture;
}

bool ServeThumbnail(CSlThumbLoader::Run &run, const CSlFindFiles &list, qint32 index,
                    SlThumbResult &result)
{
    const CFindData &entry = list.GetAt(index);
    if (!IsRegularFile(entry) || !SlThumb::IsPictureName(entry.GetName()))
        return false;
    const SlThumbSource source{list.GetFullPath(index), MTimeSeconds(entry.m_ftLastWrite), entry.m_nFileSize};
    QImage picture;
    if (SlThumb::CachedPicture(run.cache, source, &run.pTicket->StopFlag(), picture) != SlThumb::Made::Picture)
        return false;
    result.tile = SlThumb::MakeTile(picture, run.job.background);
    return true;
}

} // namespace

CSlThumbLoader::CSlThumbLoader(QObject *parent)
    : QObject(parent)
{
}

CSlThumbLoader::~CSlThumbLoader()
{
    Stop();
}

void CSlThumbLoader::Start(Job job)
{
    Stop();
    auto run = std::make_shared<Run>();
    run->cache = CSlThumbCache(job.strCacheRoot);
    run->queue = CSlThumbQueue(job.aRows);
    for (qint32 entry : job.aKnown)
        run->queue.MarkTaken(entry);
    run->job = std::move(job);
    run->pTicket = m_mailbox.Open();
    const int threads = std::max(1, run->job.nThreads);
    run->nActive = threads;
    m_pRun = run;
    for (int i = 0; i < threads; ++i)
        StartWorkerThread(u"thumbnails"_s, [this, run] { Serve(this, run); });
}

void CSlThumbLoader::Serve(CSlThumbLoader *owner, const std::shared_ptr<Run> &run)
{
    // A little below the UI thread, so that painting wins a shared core.
    ::setpriority(PRIO_PROCESS, 0, std::min(19, ::getpriority(PRIO_PROCESS, 0) + LOADER_NICENESS));
    const CSlFindFiles &list = *run->job.pList;
    const std::atomic_bool &stop = run->pTicket->StopFlag();
    while (!stop.load()) {
        qint32 entry;
        {
            QMutexLocker lock(&run->mutex);
            entry = run->queue.Take();
        }
        if (entry < 0)
            break;
        SlThumbResult result;
        result.nEntry = entry;
        const bool found = run->job.bThumbnails ? ServeThumbnail(*run, list, entry, result)
                                                : ServeOwnIcon(list, entry, stop, result);
        if (!found || stop.load())
            continue;
        QMutexLocker lock(&run->mutex);
        run->aPending.push_back(std::move(result));
        if (!run->bDeliveryPosted) {
            run->bDeliveryPosted = true;
            run->pTicket->Post([owner, run] { owner->Deliver(run); });
        }
    }
    QMutexLocker lock(&run->mutex);
    if (--run->nActive == 0)
        run->pTicket->Post([owner, run] { owner->End(run); });
}

void CSlThumbLoader::Stop()
{
    // The threads end at their next look at the flag; nobody waits for them, and what they
    // still find is dropped with the ticket.
    m_mailbox.Stop();
    m_pRun.reset();
}

bool CSlThumbLoader::IsRunning() const
{
    return m_pRun && !m_pRun->bEnded;
}

void CSlThumbLoader::ServeFirst(const std::vector<qint32> &entries)
{
    if (!m_pRun)
        return;
    QMutexLocker lock(&m_pRun->mutex);
    m_pRun->queue.ServeFirst(entries);
}

void CSlThumbLoader::Deliver(const std::shared_ptr<Run> &run)
{
    if (run != m_pRun)
        return; // stopped meanwhile: the results belong to a listing that is gone
    std::vector<SlThumbResult> results;
    {
        QMutexLocker lock(&run->mutex);
        results.swap(run->aPending);
        run->bDeliveryPosted = false;
    }
    if (!results.empty())
        Q_EMIT Loaded(run->job.nGeneration, results);
}

void CSlThumbLoader::End(const std::shared_ptr<Run> &run)
{
    if (run != m_pRun)
        return;
    Deliver(run);
    run->bEnded = true;
    Q_EMIT Finished(run->job.nGeneration);
}
