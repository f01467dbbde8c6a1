// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlArchiveThumbs.h"

#include "scanlet/archive/Archiver.h"
#include "scanlet/thumbs/SlThumbMaker.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The side of the pictures made, as the desktop's normal thumbnails.
constexpr int PICTURE_SIDE = 128;
constexpr size_t BATCH = 16;
constexpr qint64 READ_BLOCK = 256 * 1024;

// The current entry's data, at most the maker's file limit; false beyond it, on a read
// failure, or when the run was stopped.
bool ReadEntry(CArchiver &archiver, const CWorkerTicket &ticket, QByteArray &out)
{
    out.clear();
    for (;;) {
        if (ticket.IsStopped())
            return false;
        const qsizetype at = out.size();
        out.resize(at + READ_BLOCK);
        const qint64 got = archiver.ReadData(out.data() + at, READ_BLOCK);
        if (got < 0)
            return false;
        out.resize(at + got);
        if (got == 0)
            return !out.isEmpty();
        if (out.size() > SlThumb::MAX_FILE_BYTES)
            return false;
    }
}

// The maker reads files through the platform layer with its defences against hostile
// pictures; the entry's bytes go to a file of the run's private folder (mode 0700) for it.
bool MakeTile(const QByteArray &bytes, const QString &scratch, const CWorkerTicket &ticket,
              const QColor &background, QImage &tile)
{
    QFile file(scratch);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    QImage picture;
    const SlThumb::Made made = SlThumb::MakePicture(scratch, PICTURE_SIDE, &ticket.StopFlag(), picture);
    QFile::remove(scratch);
    if (made != SlThumb::Made::Picture)
        return false;
    tile = SlThumb::MakeTile(picture, background);
    return true;
}

bool IsPlainFile(const ArchiveEntryRecord &entry)
{
    return !entry.bDirectory && !entry.bSymlink && !entry.bHardlink && !entry.bEncrypted;
}

void Serve(CSlArchiveThumbs *owner, const CSlArchiveThumbs::Job &job, const std::shared_ptr<CWorkerTicket> &ticket)
{
    QHash<QString, qint32> wanted;
    for (const auto &[path, entry] : job.aEntries)
        wanted.insert(path, entry);
    CArchiver archiver;
    QTemporaryDir scratch;
    if (!scratch.isValid() || !archiver.Open(job.strArchive))
        return;
    const QString scratchFile = scratch.filePath(u"entry"_s);
    std::vector<SlThumbResult> batch;
    const auto post = [&] {
        if (batch.empty())
            return;
        ticket->Post([owner, generation = job.nGeneration, results = std::move(batch)] {
            Q_EMIT owner->Loaded(generation, results);
        });
        batch.clear();
    };
    QByteArray bytes;
    for (int found = archiver.First(); found == 1 && !wanted.isEmpty() && !ticket->IsStopped();
         found = archiver.Next()) {
        const ArchiveEntryRecord &record = archiver.Entry();
        const auto it = wanted.constFind(record.strName);
        if (it == wanted.cend() || !IsPlainFile(record)
            || (record.bSizeKnown && record.nSize > quint64(SlThumb::MAX_FILE_BYTES)))
            continue;
        SlThumbResult result;
        result.nEntry = *it;
        wanted.erase(it);
        if (ReadEntry(archiver, *ticket, bytes)
            && MakeTile(bytes, scratchFile, *ticket, job.background, result.tile))
            batch.push_back(std::move(result));
        if (batch.size() >= BATCH)
            post();
    }
    post();
}

} // namespace

CSlArchiveThumbs::CSlArchiveThumbs(QObject *parent)
    : QObject(parent)
{
}

CSlArchiveThumbs::~CSlArchiveThumbs()
{
    Stop();
}

void CSlArchiveThumbs::Start(Job job)
{
    std::shared_ptr<CWorkerTicket> ticket = m_mailbox.Open();
    // The worker may outlive this object: it posts through the ticket only.
    StartWorkerThread(u"archive thumbnails"_s, [this, job = std::move(job), ticket] { Serve(this, job, ticket); });
}

void CSlArchiveThumbs::Stop()
{
    m_mailbox.Stop();
}
