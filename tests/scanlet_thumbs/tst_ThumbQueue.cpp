// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which the loader serves entries.
#include "scanlet/thumbs/SlThumbQueue.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

namespace {

std::vector<qint32> TakeAll(CSlThumbQueue &queue)
{
    std::vector<qint32> taken;
    for (qint32 entry; (entry = queue.Take()) >= 0;)
        taken.push_back(entry);
    return taken;
}

// Rows show the entries in reverse (a listing sorted the other way).
std::vector<qint32> Reversed(int count)
{
    std::vector<qint32> rows;
    for (int i = count - 1; i >= 0; --i)
        rows.push_back(i);
    return rows;
}

} // namespace

class tst_ThumbQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowOrderWithoutAScreen()
    {
        CSlThumbQueue queue(Reversed(5));
        QCOMPARE(TakeAll(queue), (std::vector<qint32>{4, 3, 2, 1, 0}));
        QCOMPARE(queue.Remaining(), 0);
        QCOMPARE(queue.Take(), -1);
    }

    void screenFirstThenBelowThenAbove()
    {
        // Rows 6..7 are on screen (entries 3 and 2), then rows 8, 9 below, then 0..5 above.
        CSlThumbQueue queue(Reversed(10));
        queue.ServeFirst({3, 2});
        QCOMPARE(TakeAll(queue), (std::vector<qint32>{3, 2, 1, 0, 9, 8, 7, 6, 5, 4}));
    }

    void scrollingAgainAfterSomeWereServed()
    {
        CSlThumbQueue queue(Reversed(10));
        QCOMPARE(queue.Take(), 9);
        QCOMPARE(queue.Take(), 8);
        queue.ServeFirst({4, 3});   // rows 5 and 6
        QCOMPARE(queue.Take(), 4);
        queue.ServeFirst({9, 8, 7}); // back to the top: 9 and 8 are done already
        QCOMPARE(TakeAll(queue), (std::vector<qint32>{7, 6, 5, 3, 2, 1, 0}));
        QCOMPARE(queue.Remaining(), 0);
    }

    void screenWorkersTakeTheScreenTheRestWaits()
    {
        using Role = CSlThumbQueue::Role;
        CSlThumbQueue queue(Reversed(6)); // rows 0..5 show entries 5..0
        QCOMPARE(queue.Take(Role::Rest), 5); // no screen yet: the rest from the top
        queue.ServeFirst({5, 3, 2});         // rows 0, 2, 3; 5 is done already
        QVERIFY(queue.ScreenWaiting());
        QCOMPARE(queue.Take(Role::Rest), -1); // the screen has the cores first
        QCOMPARE(queue.Take(Role::Screen), 3);
        QCOMPARE(queue.Take(Role::Rest), -1);
        QCOMPARE(queue.Take(Role::Screen), 2);
        QVERIFY(!queue.ScreenWaiting());
        QCOMPARE(queue.Take(Role::Screen), -1); // the screen's workers never take the rest
        QCOMPARE(queue.Take(Role::Rest), 1);    // below the screen, then round to the top
        QCOMPARE(queue.Take(Role::Rest), 0);
        QCOMPARE(queue.Take(Role::Rest), 4);
        QCOMPARE(queue.Take(Role::Rest), -1);
        QCOMPARE(queue.Remaining(), 0);
    }

    void unknownEntriesAreIgnored()
    {
        CSlThumbQueue queue(Reversed(3));
        queue.ServeFirst({-1, 7, 1});
        QCOMPARE(TakeAll(queue), (std::vector<qint32>{1, 0, 2}));
        CSlThumbQueue empty;
        empty.ServeFirst({0});
        QCOMPARE(empty.Take(), -1);
    }
};

REGISTER_TEST(tst_ThumbQueue)
#include "tst_ThumbQueue.moc"
