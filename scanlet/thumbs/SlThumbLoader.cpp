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
#include <QWaitCondition>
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
    QWaitCondition wake;                 // the screen changed, a rest worker ended, or stop
    CSlThumbQueue queue;
    std::vector<SlThumbResult> aPending; // found, not yet delivered
    bool bDeliveryPosted = false;
    int nActive = 0;                     // threads still serving
    int nRestActive = 0;                 // of them, those serving the rest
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

// What a served entry leaves to record in the cache once its tile is on its way.
struct CacheRecord {
    SlThumbSource source;
    SlThumb::Made made = SlThumb::Made::NoPicture;
    QImage picture;
    bool bDue = false;
};

bool ServeThumbnail(CSlThumbLoader::Run &run, const CSlFindFiles &list, qint32 index,
                    SlThumbResult &result, CacheRecord &record)
{
    const CFindData &entry = list.GetAt(index);
    if (!IsRegularFile(entry) || !SlThumb::IsPictureName(entry.GetName()))
        return false;
    record.source = {list.GetFullPath(index), MTimeSeconds(entry.m_ftLastWrite), entry.m_nFileSize};
    record.made = SlThumb::CachedPicture(run.cache, record.source, &run.pTicket->StopFlag(), record.picture,
                                         &record.bDue);
    if (record.made != SlThumb::Made::Picture)
        return false;
    result.tile = SlThumb::MakeTile(record.picture, run.job.background);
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
    run->queue.ServeFirst(job.aScreen); // before any worker can take a row of it as the rest
    run->job = std::move(job);
    run->pTicket = m_mailbox.Open();
    const int threads = std::max(1, run->job.nThreads);
    run->nActive = 2 * threads;
    run->nRestActive = threads;
    m_pRun = run;
    for (int i = 0; i < threads; ++i) {
        StartWorkerThread(u"thumbs-screen"_s, [this, run] { Serve(this, run, CSlThumbQueue::Role::Screen); });
        StartWorkerThread(u"thumbnails"_s, [this, run] { Serve(this, run, CSlThumbQueue::Role::Rest); });
    }
}

qint32 CSlThumbLoader::NextEntry(Run &run, CSlThumbQueue::Role role)
{
    QMutexLocker lock(&run.mutex);
    const std::atomic_bool &stop = run.pTicket->StopFlag();
    while (!stop.load()) {
        const qint32 entry = run.queue.Take(role);
        if (entry >= 0) {
            if (role == CSlThumbQueue::Role::Screen && !run.queue.ScreenWaiting())
                run.wake.wakeAll(); // the rest may go on
            return entry;
        }
        // The rest ends with its sweep; the screen's workers stay for the next scroll while
        // the rest is still being served.
        if (role == CSlThumbQueue::Role::Rest ? !run.queue.ScreenWaiting() : run.nRestActive == 0)
            break;
        run.wake.wait(&run.mutex);
    }
    return -1;
}

void CSlThumbLoader::Serve(CSlThumbLoader *owner, const std::shared_ptr<Run> &run, CSlThumbQueue::Role role)
{
    // What is not on screen is made a little below the UI thread, so that painting wins a
    // shared core; what is on screen is what the user waits for, at the UI's own priority.
    if (role == CSlThumbQueue::Role::Rest)
        ::setpriority(PRIO_PROCESS, 0, std::min(19, ::getpriority(PRIO_PROCESS, 0) + LOADER_NICENESS));
    const CSlFindFiles &list = *run->job.pList;
    const std::atomic_bool &stop = run->pTicket->StopFlag();
    for (qint32 entry; (entry = NextEntry(*run, role)) >= 0;) {
        SlThumbResult result;
        result.nEntry = entry;
        CacheRecord record;
        const bool found = run->job.bThumbnails ? ServeThumbnail(*run, list, entry, result, record)
                                                : ServeOwnIcon(list, entry, stop, result);
        if (found && !stop.load()) {
            QMutexLocker lock(&run->mutex);
            run->aPending.push_back(std::move(result));
            if (!run->bDeliveryPosted) {
                run->bDeliveryPosted = true;
                run->pTicket->Post([owner, run] { owner->Deliver(run); });
            }
        }
        // The tile is on its way: the cache's copy is written after it.
        if (record.bDue && !stop.load())
            SlThumb::Record(run->cache, record.source, record.made, record.picture);
    }
    QMutexLocker lock(&run->mutex);
    if (role == CSlThumbQueue::Role::Rest && --run->nRestActive == 0)
        run->wake.wakeAll(); // the screen's workers end too
    if (--run->nActive == 0)
        run->pTicket->Post([owner, run] { owner->End(run); });
}

void CSlThumbLoader::Stop()
{
    // The threads end at their next look at the flag; nobody waits for them, and what they
    // still find is dropped with the ticket.
    m_mailbox.Stop();
    if (m_pRun) {
        QMutexLocker lock(&m_pRun->mutex);
        m_pRun->wake.wakeAll();
    }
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
    m_pRun->wake.wakeAll();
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
