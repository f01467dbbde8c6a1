// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/WorkerMailbox.h"
#include "scanlet/thumbs/SlThumbLoader.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <utility>
#include <vector>

// Thumbnails of the pictures inside an archive shown as a folder. A worker reads the archive
// once, front to back; each picture entry asked for is taken into memory (never more than the
// picture limits allow) and made into a tile by the thumbnail maker, with all its checks.
// Results come back as the loader's do, in batches. Start and Stop run on the UI thread.
class CSlArchiveThumbs : public QObject
{
    Q_OBJECT
public:
    struct Job {
        quint64 nGeneration = 0;
        QString strArchive;                               // the archive file
        std::vector<std::pair<QString, qint32>> aEntries; // path inside it, entry in the listing
        QColor background;                                // of the tiles
    };

    explicit CSlArchiveThumbs(QObject *parent = nullptr);
    ~CSlArchiveThumbs() override; // stops

    // Stops any run, then serves job.
    void Start(Job job);
    // Ends the run without waiting: the worker ends at its next entry, its results are dropped.
    void Stop();

Q_SIGNALS:
    void Loaded(quint64 generation, const std::vector<SlThumbResult> &results);

private:
    CWorkerMailbox m_mailbox{this};
};
