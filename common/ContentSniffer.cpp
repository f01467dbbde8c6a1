// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ContentSniffer.h"

#include "common/platform/FileHandle.h"

#include <QMimeDatabase>
#include <QMutex>
#include <deque>
#include <thread>

namespace {

constexpr qsizetype CONTENT_BYTES = 4096;

// Read through the platform layer: it never opens a fifo or device, never follows a link, and
// reaches names that are not valid UTF-8.
QString SniffType(const QMimeDatabase &db, const QString &path)
{
    QByteArray head;
    Platform::FileHandle file;
    if (file.OpenRead(path)) {
        head.resize(CONTENT_BYTES);
        const qint64 got = file.Read(head.data(), head.size());
        head.resize(got > 0 ? got : 0);
    }
    return db.mimeTypeForData(head).name();
}

} // namespace

// One worker's queue. A result is posted with the shared record and delivered only while the
// record has not been abandoned (checked on the receiver's thread, where Abandon runs).
struct CContentSniffer::Shared {
    struct Item {
        QString strPath;
        qint64 nTag;
    };
    QMutex mutex;
    QObject *pReceiver = nullptr; // under mutex; null once abandoned
    SniffedFn fnSniffed;          // set before the worker starts, then only read
    std::deque<Item> aQueue;      // under mutex
    bool bRunning = false;        // under mutex: a worker drains the queue
    bool bAbandoned = false;      // on the receiver's thread

    static void Work(std::shared_ptr<Shared> self);
};

void CContentSniffer::Shared::Work(std::shared_ptr<Shared> self)
{
    const QMimeDatabase db;
    QMutexLocker lock(&self->mutex);
    while (self->pReceiver && !self->aQueue.empty()) {
        const Item item = std::move(self->aQueue.front());
        self->aQueue.pop_front();
        lock.unlock();
        const QString mime = SniffType(db, item.strPath);
        lock.relock();
        if (self->pReceiver)
            QMetaObject::invokeMethod(self->pReceiver, [self, item, mime] {
                if (!self->bAbandoned)
                    self->fnSniffed(item.strPath, item.nTag, mime);
            }, Qt::QueuedConnection);
    }
    self->bRunning = false;
}

CContentSniffer::CContentSniffer(QObject *receiver, SniffedFn onSniffed)
    : m_pReceiver(receiver)
    , m_fnSniffed(std::move(onSniffed))
{
    Abandon();
}

CContentSniffer::~CContentSniffer()
{
    Abandon();
}

void CContentSniffer::Request(const QString &path, qint64 tag)
{
    QMutexLocker lock(&m_pShared->mutex);
    m_pShared->aQueue.push_back({path, tag});
    if (m_pShared->bRunning)
        return;
    m_pShared->bRunning = true;
    std::thread(&Shared::Work, m_pShared).detach();
}

void CContentSniffer::Abandon()
{
    if (m_pShared) {
        m_pShared->bAbandoned = true;
        QMutexLocker lock(&m_pShared->mutex);
        m_pShared->pReceiver = nullptr;
        m_pShared->aQueue.clear();
    }
    m_pShared = std::make_shared<Shared>();
    m_pShared->pReceiver = m_pReceiver;
    m_pShared->fnSniffed = m_fnSniffed;
}
