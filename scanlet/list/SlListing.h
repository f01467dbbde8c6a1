// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/list/DriveRoots.h"
#include "scanlet/archive/SlFileMask.h"
#include "scanlet/archive/SlFindFiles.h"
#include "scanlet/list/SlRowSort.h"
#include "scanlet/list/SlShellInfo.h"
#include "common/WorkerMailbox.h"

#include <QObject>
#include <memory>

struct CFolderSizeRows;
struct CTreeLevelSums;

// What one listing pass produced. Made by the worker; the list view takes its parts over.
struct SlListResult {
    quint64 nGeneration = 0;
    bool bOk = false;
    quint32 nError = 0;           // the platform's error number when the folder could not be read
    QString strFolder;
    std::shared_ptr<const CSlFindFiles> pList;
    SlRowOrder aOrder;
    std::vector<ShellInfo> aShellInfo; // one empty record per entry
    // Entries that may name an image of their own outside thumbnail mode (desktop entries), in
    // row order: all the icon loader has to look at there.
    std::vector<qint32> aOwnIconEntries;
    int nSortColumnKey = 0;       // the sort aOrder follows
    bool bDirection = false;
    quint64 nFileBytes = 0;       // all files together, for the status total
    QString strFreeSpace;         // the free-space pane: mount point, free text and " free"
    bool bDrives = false;
    QList<DriveItem> aDrives;
    // Archive listings: libarchive's text when the archive could not be read.
    QString strErrorText;
    // Folder sizes (kind 1): what the Size and Use columns show of each folder; none otherwise.
    std::shared_ptr<const CFolderSizeRows> pFolderRows;
};

// The listing worker. Each request bumps a generation; a request while a pass runs sets that
// pass's restart flag, so it stops after the entry being read, drops its result and ends, and
// the request goes to a fresh worker: a pass hanging in a dead share holds up nothing. The worker thread is never waited for: an owner that
// goes away while a pass hangs (a dead network mount) does not hang with it, and whatever the
// pass finds afterwards is dropped.
class CSlListing : public QObject
{
    Q_OBJECT
public:
    struct Request {
        quint64 nGeneration = 0;
        bool bDrives = false;
        DriveRoot root = DriveRoot::Computer;
        QString strPath;
        bool bArchive = false;
        // Archive listings: the archive file and the folder inside it (empty: all of it);
        // strPath is the path as asked for.
        QString strArchivePath;
        QString strArchiveFolder;
        CSlFileMask mask;
        bool bHideDotFiles = false; // names beginning with '.' are left out
        int nSortColumnKey = 0;
        bool bDirection = false;
        // Folder sizes: the sums of the folder's subfolders, shown (and sorted by) with the listing.
        std::shared_ptr<const CTreeLevelSums> pFolderSums;
    };

    explicit CSlListing(QObject *parent = nullptr);
    ~CSlListing() override;

    void Start(const Request &request);
    // Sizes of drive items, each statvfs on a thread of its own so that one dead mount delays
    // only its own row; results arrive through DriveSpace.
    void StartDriveSpace(quint64 generation, const QList<DriveItem> &drives);

    // Sorts a large listing off the UI thread; the order arrives through Sorted.
    void StartSort(quint64 generation, std::shared_ptr<const CSlFindFiles> list, int columnKey,
                   bool direction, std::shared_ptr<const CFolderSizeRows> folders = {});
    // Sorts started and not yet delivered through Sorted (for whoever waits for the list to settle).
    int SortsRunning() const { return m_nSortsRunning; }

Q_SIGNALS:
    void Sorted(quint64 generation, std::shared_ptr<const CSlFindFiles> list,
                std::shared_ptr<SlRowOrder> order);
    void Listed(std::shared_ptr<SlListResult> result);
    void DriveSpace(quint64 generation, int index, const QString &total, const QString &free,
                    const QString &cluster);

public:
    // State shared with the worker threads (defined in the source file).
    struct Shared;

private:
    void AbandonRunningPass();

    std::shared_ptr<Shared> m_pShared;
    CWorkerMailbox m_mailbox;
    int m_nSortsRunning = 0; // UI thread only
};
