// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/WorkerMailbox.h"
#include "tests/support/TestRegistry.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>

using namespace Qt::StringLiterals;

namespace {

struct Owner : QObject {
    CWorkerMailbox mailbox{this};
};

} // namespace

// The one way workers hand results back: delivered while the run lives, dropped once it is
// stopped or its owner is gone, and nobody waits for a worker.
class tst_WorkerMailbox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void postReachesOwnerThread()
    {
        Owner owner;
        std::atomic_int hits{0};
        Qt::HANDLE ranOn = nullptr;
        StartWorkerThread(u"test worker"_s, [ticket = owner.mailbox.Ticket(), &hits, &ranOn] {
            ticket->Post([&hits, &ranOn] {
                ranOn = QThread::currentThreadId();
                ++hits;
            });
        });
        QTRY_COMPARE(hits.load(), 1);
        QCOMPARE(ranOn, QThread::currentThreadId());
    }

    void stopDropsQueuedAndLatePosts()
    {
        Owner owner;
        int hits = 0;
        std::shared_ptr<CWorkerTicket> ticket = owner.mailbox.Ticket();
        QVERIFY(ticket->Post([&hits] { ++hits; })); // queued, not yet delivered
        std::shared_ptr<CWorkerTicket> next = owner.mailbox.Open(); // stops the first run
        QVERIFY(ticket->IsStopped());
        QVERIFY(!ticket->Post([&hits] { ++hits; }));
        QVERIFY(next->Post([&hits] { hits += 10; }));
        QTRY_COMPARE(hits, 10);
        QCoreApplication::processEvents();
        QCOMPARE(hits, 10);
    }

    void ownerGoesWithoutWaiting()
    {
        auto *owner = new Owner;
        QSemaphore release;
        std::atomic_bool done{false};
        std::atomic_bool dropped{false};
        int hits = 0;
        StartWorkerThread(u"test worker"_s, [ticket = owner->mailbox.Ticket(), &release, &done, &dropped, &hits] {
            release.acquire(); // a worker stuck on a dead mount
            dropped = !ticket->Post([&hits] { ++hits; });
            done = true;
        });
        // The worker goes on only after the owner is gone: an owner that waited would never end.
        delete owner;
        release.release();
        QTRY_VERIFY(done.load());
        QCoreApplication::processEvents();
        QVERIFY(dropped.load());
        QCOMPARE(hits, 0);
    }
};

REGISTER_TEST(tst_WorkerMailbox)
#include "tst_WorkerMailbox.moc"
