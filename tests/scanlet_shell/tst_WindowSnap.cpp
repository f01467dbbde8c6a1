// SPDX-License-Identifier: GPL-3.0-or-later
// Window snapping as rectangles: a work area of 1000 x 700 at (0, 0), snap distance 10.
#include "scanlet/shell/WindowSnap.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

class tst_WindowSnap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moving_data();
    void moving();
    void pulledFree();
    void reapply_data();
    void reapply();
};

namespace {
const QRect AREA(0, 0, 1000, 700);
}

void tst_WindowSnap::moving_data()
{
    QTest::addColumn<QRect>("proposed");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<int>("edges");
    QTest::newRow("free") << QRect(100, 100, 300, 200) << QRect(100, 100, 300, 200) << 0;
    QTest::newRow("10 from left") << QRect(10, 100, 300, 200) << QRect(0, 100, 300, 200) << SNAP_LEFT;
    QTest::newRow("11 from left") << QRect(11, 100, 300, 200) << QRect(11, 100, 300, 200) << 0;
    QTest::newRow("beyond left") << QRect(-8, 100, 300, 200) << QRect(0, 100, 300, 200) << SNAP_LEFT;
    QTest::newRow("right") << QRect(695, 100, 300, 200) << QRect(700, 100, 300, 200) << SNAP_RIGHT;
    QTest::newRow("corner") << QRect(5, 505, 300, 200) << QRect(0, 500, 300, 200)
                            << (SNAP_LEFT | SNAP_BOTTOM);
    QTest::newRow("full width: left wins") << QRect(3, 100, 1000, 200) << QRect(0, 100, 1000, 200)
                                           << (SNAP_LEFT | SNAP_RIGHT);
    QTest::newRow("off") << QRect(5, 5, 300, 200) << QRect(5, 5, 300, 200) << -1;
}

void tst_WindowSnap::moving()
{
    QFETCH(QRect, proposed);
    QFETCH(int, edges);
    SnapState state;
    const int distance = edges < 0 ? 0 : 10;
    QTEST(SnapMovingRect(proposed, AREA, distance, QPoint(500, 300), state), "expected");
    QCOMPARE(state.nEdges, std::max(edges, 0));
}

void tst_WindowSnap::pulledFree()
{
    SnapState state;
    // Snapped at the left edge with the cursor at x 300...
    QCOMPARE(SnapMovingRect(QRect(6, 100, 300, 200), AREA, 10, QPoint(300, 50), state),
             QRect(0, 100, 300, 200));
    // ...it sticks while the cursor stays within 10 pixels...
    QCOMPARE(SnapMovingRect(QRect(9, 100, 300, 200), AREA, 10, QPoint(310, 50), state),
             QRect(0, 100, 300, 200));
    // ...and comes free, following the cursor, when it has moved 11.
    QCOMPARE(SnapMovingRect(QRect(5, 100, 300, 200), AREA, 10, QPoint(311, 50), state),
             QRect(16, 100, 300, 200));
    QCOMPARE(state.nEdges, 0);
}

void tst_WindowSnap::reapply_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("edges");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("none") << QRect(40, 40, 300, 200) << 0 << false << QRect(40, 40, 300, 200);
    QTest::newRow("right") << QRect(40, 40, 300, 200) << SNAP_RIGHT << true << QRect(700, 40, 300, 200);
    QTest::newRow("bottom") << QRect(40, 40, 300, 200) << SNAP_BOTTOM << true << QRect(40, 500, 300, 200);
    QTest::newRow("right, too wide") << QRect(40, 40, 1200, 200) << SNAP_RIGHT << true
                                     << QRect(0, 40, 1000, 200);
    QTest::newRow("bottom, too tall") << QRect(40, 40, 300, 900) << SNAP_BOTTOM << true
                                      << QRect(40, 0, 300, 700);
}

void tst_WindowSnap::reapply()
{
    QFETCH(QRect, rect);
    QFETCH(int, edges);
    QTEST(ReapplySnap(rect, AREA, edges), "moved");
    QTEST(rect, "expected");
}

REGISTER_TEST(tst_WindowSnap)
#include "tst_WindowSnap.moc"
