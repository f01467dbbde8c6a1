// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/RunQueue.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

class tst_RunQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestsWaitForTheActiveRun();
};

// Asked for during a run: nothing starts until it has ended, then each request once, in order.
void tst_RunQueue::requestsWaitForTheActiveRun()
{
    CRunQueue queue;
    queue.Push(3);
    queue.Push(CRunQueue::BACKUP_SET);
    queue.Push(3);
    QCOMPARE(queue.Next(true), std::nullopt);
    QCOMPARE(queue.Next(false), std::optional<int>(3));
    QCOMPARE(queue.Next(true), std::nullopt);
    QCOMPARE(queue.Next(false), std::optional<int>(CRunQueue::BACKUP_SET));
    QCOMPARE(queue.Next(false), std::nullopt);
    QVERIFY(queue.IsEmpty());
    // Once started, the same request may be asked for again.
    queue.Push(3);
    QCOMPARE(queue.Next(false), std::optional<int>(3));
}

REGISTER_TEST(tst_RunQueue)
#include "tst_RunQueue.moc"
