// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlListing.h"

#include "scanlet/sizes/TreeSize.h"

#include "common/PathText.h"
#include "common/WorkerMailbox.h"
#include "common/platform/FileSystem.h"
#include "scanlet/list/SlStrings.h"

#include <QMimeDatabase>
#include <QMutex>
#include <algorithm>
#include <atomic>
#include <mutex>

using namespace Qt::StringLiterals;

// Shared between the owner (UI thread) and its worker threads; results go back through the
// owner's mailbox, so nothing is ever posted to an owner that is gone.
struct CSlListing::Shared {
    QMutex mutex;
    Request pending;                  // under mutex
    bool bRunning = false;            // under mutex: a worker thread is in its loop
    std::atomic_int nRestart{0};      // set by every request, read after each entry
    std::shared_ptr<CWorkerTicket> pTicket; // set once by the owner
};

namespace {

QString FreeSpaceText(const QString &folder)
{
    const QString root = MountPointOf(folder);
    QString freeText;
    if (!GetDiskSpaceText(root, nullptr, &freeText, nullptr) || freeText.isEmpty())
        return {};
    return root + u' ' + freeText + LoadSlString(IDS_SL_FREE_SUFFIX);
}

constexpr qint64 MIN_DIRENT_BYTES = 16;
constexpr qsizetype MAX_ROOM_HINT = qsizetype(1) << 22;

// Room for the entries of folder as its own size suggests (tmpfs counts 20 bytes an entry,
// ext4 and xfs at least 12 plus the name), so a large folder is read into its array without
// moving it as it grows. Too much costs address space only: untouched room is never resident.
qsizetype RoomFor(const QString &folder)
{
    Platform::FindRecord record;
    if (!Platform::GetFileInfo(folder, record) || !(record.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    return qsizetype(std::min<quint64>(record.nFileSize / MIN_DIRENT_BYTES, MAX_ROOM_HINT));
}

// Only a desktop entry names an icon of its own; the loader checks the rest.
bool MayNameOwnIcon(const CFindData &entry)
{
    return !entry.IsDirectory() && entry.GetNameView().endsWith(u".desktop");
}

void ListFolderPass(const CSlListing::Request &request, const std::atomic_int &restart,
                    SlListResult &result)
{
    // The first type lookup loads the shared MIME database, which takes tens of milliseconds:
    // here, not when the first row is drawn.
    static std::once_flag mimeLoaded;
    std::call_once(mimeLoaded, [] { QMimeDatabase().mimeTypesForFileName(u"a.txt"_s); });
    auto list = std::make_shared<CSlFindFiles>();
    list->m_bArchive = request.bArchive;
    list->m_strArchiveFolder = request.strArchiveFolder;
    list->m_mask = request.mask;
    list->m_bHideDotFiles = request.bHideDotFiles;
    result.strFolder = request.strPath;
    if (request.bArchive) {
        result.bOk = list->ListFolder(request.strArchivePath, 0, FF_FILES | FF_DIRS | FF_RAW, &restart);
    } else {
        list->Reserve(RoomFor(request.strPath));
        result.bOk = list->ListFolder(request.strPath, 0, FF_FILES | FF_DIRS, &restart);
    }
    if (!result.bOk) {
        result.nError = Platform::GetLastError();
        result.strErrorText = list->ArchiveError();
        return;
    }
    if (restart.load())
        return;
    // The listing is kept while it is shown: a folder far smaller than its size said (ext4
    // never shrinks a folder) gives its room back; that copy is small.
    if (list->GetCount() < list->Capacity() / 4)
        list->ShrinkToFit();
    for (const CFindData &entry : *list)
        if (!entry.IsDirectory())
            result.nFileBytes += entry.m_nFileSize;
    // Folder sizes before the sort, so a Size order takes them in here, off the UI thread.
    if (request.pFolderSums)
        result.pFolderRows = std::make_shared<const CFolderSizeRows>(request.pFolderSums->RowsOf(*list));
    result.aOrder = SortRows(*list, request.nSortColumnKey, request.bDirection, result.pFolderRows.get());
    for (quint32 entry : result.aOrder)
        if (MayNameOwnIcon(list->GetAt(entry)))
            result.aOwnIconEntries.push_back(qint32(entry));
    result.aShellInfo.resize(size_t(list->GetCount()));
    result.nSortColumnKey = request.nSortColumnKey;
    result.bDirection = request.bDirection;
    if (!request.bArchive) // no free space is shown inside an archive
        result.strFreeSpace = FreeSpaceText(request.strPath);
    result.pList = std::move(list);
}

void RunWorker(CSlListing *owner, std::shared_ptr<CSlListing::Shared> shared)
{
    for (;;) {
        CSlListing::Request request;
        {
            QMutexLocker lock(&shared->mutex);
            if (!shared->nRestart.load() || shared->pTicket->IsStopped()) {
                shared->bRunning = false;
                return;
            }
            request = shared->pending;
            shared->nRestart.store(0);
        }
        auto result = std::make_shared<SlListResult>();
        result->nGeneration = request.nGeneration;
        if (request.bDrives) {
            result->bDrives = true;
            result->bOk = true;
            result->strFolder = DriveRootName(request.root);
            result->aDrives = DriveRootChildren(request.root);
        } else {
            ListFolderPass(request, shared->nRestart, *result);
        }
        if (shared->nRestart.load())
            continue; // superseded: the newer request is listed instead
        shared->pTicket->Post([owner, result] { Q_EMIT owner->Listed(result); });
    }
}

} // namespace

CSlListing::CSlListing(QObject *parent)
    : QObject(parent)
    , m_pShared(std::make_shared<Shared>())
    , m_mailbox(this)
{
    m_pShared->pTicket = m_mailbox.Ticket();
}

CSlListing::~CSlListing()
{
    m_mailbox.Stop();
    m_pShared->nRestart.store(1); // a running pass stops reading and its worker ends
}

void CSlListing::Start(const Request &request)
{
    AbandonRunningPass();
    QMutexLocker lock(&m_pShared->mutex);
    m_pShared->pending = request;
    m_pShared->nRestart.store(1);
    m_pShared->bRunning = true;
    StartWorkerThread(u"list worker"_s, [this, shared = m_pShared] { RunWorker(this, shared); });
}

void CSlListing::AbandonRunningPass()
{
    {
        QMutexLocker lock(&m_pShared->mutex);
        if (!m_pShared->bRunning)
            return;
        // It may hang in a dead share: it stops at its next entry if it can, and whatever it
        // finds is dropped with its ticket. The new request goes to a fresh worker.
        m_pShared->nRestart.store(1);
    }
    m_pShared = std::make_shared<Shared>();
    m_pShared->pTicket = m_mailbox.Open();
    m_nSortsRunning = 0; // the old ticket's sorts are dropped with it
}

void CSlListing::StartDriveSpace(quint64 generation, const QList<DriveItem> &drives)
{
    for (int i = 0; i < drives.size(); ++i) {
        if (drives[i].bRemovable)
            continue;
        StartWorkerThread(u"drive space"_s, [this, shared = m_pShared, generation, i, path = drives[i].strPath] {
            QString total;
            QString free;
            quint32 cluster = 0;
            if (!GetDiskSpaceText(path, &total, &free, &cluster))
                return;
            const QString clusterText = FormatNumber(cluster);
            shared->pTicket->Post([=, this] { Q_EMIT DriveSpace(generation, i, total, free, clusterText); });
        });
    }
}

void CSlListing::StartSort(quint64 generation, std::shared_ptr<const CSlFindFiles> list, int columnKey,
                           bool direction, std::shared_ptr<const CFolderSizeRows> folders)
{
    ++m_nSortsRunning;
    StartWorkerThread(u"list sort"_s, [this, shared = m_pShared, generation, list, columnKey, direction, folders] {
        auto order = std::make_shared<SlRowOrder>(SortRows(*list, columnKey, direction, folders.get()));
        shared->pTicket->Post([=, this] {
            Q_EMIT Sorted(generation, list, order);
            --m_nSortsRunning;
        });
    });
}
