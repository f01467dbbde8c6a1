// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

// The one way a worker hands its results back. The owner, a QObject on the user-interface
// thread, keeps a CWorkerMailbox; each run of work gets a ticket that its threads keep. A post
// runs on the owner's thread unless the run has been stopped, in which case it is dropped, even
// when it was already queued. The owner never joins or waits for a worker: stopping sets the
// ticket's flag, which the worker reads between steps, and whatever it still posts is dropped.
class CWorkerTicket : public std::enable_shared_from_this<CWorkerTicket>
{
public:
    explicit CWorkerTicket(QObject *owner) : m_pOwner(owner) {}

    // Any thread.
    bool IsStopped() const { return m_bStop.load(); }
    const std::atomic_bool &StopFlag() const { return m_bStop; }
    // Queues fn to run on the owner's thread; false when the run is stopped (fn is dropped).
    template<typename Fn>
    bool Post(Fn fn)
    {
        QMutexLocker lock(&m_mutex);
        if (!m_pOwner)
            return false;
        QMetaObject::invokeMethod(m_pOwner, [self = shared_from_this(), fn = std::move(fn)]() mutable {
            if (!self->IsStopped()) // stopped after it was queued
                fn();
        }, Qt::QueuedConnection);
        return true;
    }

    // The owner's thread. Once this returns, no post reaches the owner.
    void Stop()
    {
        QMutexLocker lock(&m_mutex);
        m_bStop.store(true);
        m_pOwner = nullptr;
    }

private:
    QMutex m_mutex;
    QObject *m_pOwner; // under m_mutex; null once stopped
    std::atomic_bool m_bStop{false};
};

// The owner's side: the current run's ticket. Stopped with the owner, so an owner that goes away
// while a worker hangs (a dead network mount) neither waits for it nor hears from it again.
class CWorkerMailbox
{
public:
    explicit CWorkerMailbox(QObject *owner) : m_pOwner(owner) {}
    ~CWorkerMailbox() { Stop(); }
    CWorkerMailbox(const CWorkerMailbox &) = delete;
    CWorkerMailbox &operator=(const CWorkerMailbox &) = delete;

    // Stops the current run and opens a new one; its workers keep the ticket.
    std::shared_ptr<CWorkerTicket> Open()
    {
        Stop();
        m_pTicket = std::make_shared<CWorkerTicket>(m_pOwner);
        return m_pTicket;
    }
    // The current run's ticket, opened on first use.
    std::shared_ptr<CWorkerTicket> Ticket()
    {
        return m_pTicket ? m_pTicket : Open();
    }
    // Stops the current run, if any: its flag is set and its results are dropped.
    void Stop()
    {
        if (m_pTicket)
            m_pTicket->Stop();
        m_pTicket.reset();
    }

private:
    QObject *m_pOwner;
    std::shared_ptr<CWorkerTicket> m_pTicket;
};

// Runs work on a thread that nobody joins; it reports through a ticket and ends by itself.
// Nothing of the thread is left behind when it has ended, whether or not an event loop still
// runs then. name is shown by debuggers and top (at most 15 bytes are kept).
void StartWorkerThread(const QString &name, std::function<void()> work);
