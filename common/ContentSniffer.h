// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// Names the MIME type of files by their first bytes, read on a worker thread: a file on a
// share that stops answering holds up that worker, never the owner's thread. Each result is
// handed to onSniffed on the thread of receiver, in request order. The owner never waits:
// Abandon() (and destruction) leaves a worker that is still reading to finish on its own, and
// drops what it finds.
class CContentSniffer
{
public:
    // mimeName: the type the content shows ("application/octet-stream" for unreadable files).
    using SniffedFn = std::function<void(const QString &path, qint64 tag, const QString &mimeName)>;

    // receiver outlives the sniffer (its owner, typically).
    CContentSniffer(QObject *receiver, SniffedFn onSniffed);
    ~CContentSniffer();
    CContentSniffer(const CContentSniffer &) = delete;
    CContentSniffer &operator=(const CContentSniffer &) = delete;

    // Queues path; tag comes back with its type.
    void Request(const QString &path, qint64 tag);
    // Drops every queued and running request; later requests go to a fresh worker.
    void Abandon();

    struct Shared; // defined in the source file

private:
    QObject *m_pReceiver;
    SniffedFn m_fnSniffed;
    std::shared_ptr<Shared> m_pShared;
};
