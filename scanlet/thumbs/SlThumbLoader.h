// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/WorkerMailbox.h"
#include "scanlet/archive/SlFindFiles.h"
#include "scanlet/thumbs/SlThumbQueue.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <memory>
#include <vector>

// What the loader found for one entry.
struct SlThumbResult {
    qint32 nEntry = -1;
    QImage tile;          // thumbnail mode: the entry's picture on a 96 x 80 tile
    QString strIconName;  // other modes: the theme icon the entry names for itself
    QImage icon;          // other modes: the icon picture the entry names for itself
};

// The icon and thumbnail loader: after a listing is shown, threads of its own replace the
// generic icons with each entry's own image (thumbnails in thumbnail mode, else the icon a
// desktop entry names), the entries on screen first: workers at the process's priority serve
// the screen, and the rest waits for them at a lower one. Results reach the UI thread in
// batches through Loaded, each picture before it is written to the cache. Start, ServeFirst and Stop are called on the UI thread; the threads only
// read the listing (shared, never changed) and the queue under the loader's lock.
class CSlThumbLoader : public QObject
{
    Q_OBJECT
public:
    struct Job {
        quint64 nGeneration = 0;
        std::shared_ptr<const CSlFindFiles> pList;
        std::vector<qint32> aRows;     // the entry shown in each row, in row order
        std::vector<qint32> aKnown;    // entries whose image is known already
        std::vector<qint32> aScreen;   // entries on screen at the start, in row order
        bool bThumbnails = false;
        QString strCacheRoot;
        QColor background;             // of the tiles
        int nThreads = 1;              // workers for the screen, and as many for the rest
    };

    explicit CSlThumbLoader(QObject *parent = nullptr);
    ~CSlThumbLoader() override; // stops

    // Stops any run, then serves job.
    void Start(Job job);
    // Ends the run without waiting for its threads: each ends at its next look at the run's
    // stop flag (a picture being decoded is abandoned). Results not yet delivered are dropped.
    void Stop();
    // A run was started and has not delivered everything yet.
    bool IsRunning() const;
    // The entries now on screen, in row order: served next.
    void ServeFirst(const std::vector<qint32> &entries);

Q_SIGNALS:
    void Loaded(quint64 generation, const std::vector<SlThumbResult> &results);
    // Every entry of the run was served.
    void Finished(quint64 generation);

public:
    struct Run; // shared with the threads (defined in the source file)

private:
    // A run's thread. Static: the loader may be gone while it runs (its posts are then dropped).
    static void Serve(CSlThumbLoader *owner, const std::shared_ptr<Run> &run, CSlThumbQueue::Role role);
    // The next entry for a worker of role, waiting while it has none yet; -1 when its work
    // is done or the run stopped.
    static qint32 NextEntry(Run &run, CSlThumbQueue::Role role);
    void Deliver(const std::shared_ptr<Run> &run);
    void End(const std::shared_ptr<Run> &run);

    std::shared_ptr<Run> m_pRun;
    CWorkerMailbox m_mailbox{this};
};
