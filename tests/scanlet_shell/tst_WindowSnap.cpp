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
    void placeSaved_data();
    void placeSaved();
    void placePick_data();
    void placePick();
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

// A stored place (frame's top left, inside's size) on the screen it opens on. The frame adds a
// 30-pixel title bar and 4-pixel borders unless the row says otherwise.
void tst_WindowSnap::placeSaved_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<int>("edges");
    QTest::addColumn<QRect>("frame");
    const QMargins frame(4, 30, 4, 4);
    QTest::newRow("fits") << QRect(100, 100, 400, 300) << frame << QRect(0, 0, 1600, 1000) << 0
                          << QRect(100, 100, 408, 334);
    // QT_SCALE_FACTOR=2 on a 1600 x 1000 screen: 800 x 500 device-independent pixels.
    QTest::newRow("scaled screen") << QRect(200, 100, 1200, 750) << frame << QRect(0, 0, 800, 500) << 0
                                   << QRect(0, 0, 800, 500);
    QTest::newRow("smaller screen") << QRect(300, 200, 1200, 750) << frame << QRect(0, 0, 1024, 600) << 0
                                    << QRect(0, 0, 1024, 600);
    QTest::newRow("moved in, not shrunk") << QRect(900, 500, 400, 300) << frame << QRect(0, 0, 1024, 600) << 0
                                          << QRect(616, 266, 408, 334);
    // What a Wayland session stored: the title bar must not open above the screen.
    QTest::newRow("position from Wayland") << QRect(-3, -30, 640, 480) << frame << QRect(0, 0, 1600, 1000) << 0
                                           << QRect(0, 0, 648, 514);
    QTest::newRow("below a top panel") << QRect(50, 0, 640, 480) << frame << QRect(0, 32, 1600, 968) << 0
                                       << QRect(50, 32, 648, 514);
    // Snapped to the bottom above a 40-pixel panel: the whole frame, status bar included, ends
    // on the work area's bottom.
    QTest::newRow("bottom snap") << QRect(100, 446, 640, 480) << frame << QRect(0, 0, 1600, 960) << SNAP_BOTTOM
                                 << QRect(100, 446, 648, 514);
    QTest::newRow("bottom snap, other height") << QRect(100, 300, 640, 480) << frame << QRect(0, 0, 1024, 700)
                                               << SNAP_BOTTOM << QRect(100, 186, 648, 514);
    QTest::newRow("right and bottom on a second screen")
        << QRect(1000, 200, 640, 480) << frame << QRect(1600, 0, 1280, 1024) << (SNAP_RIGHT | SNAP_BOTTOM)
        << QRect(2232, 510, 648, 514);
    QTest::newRow("frame not known yet") << QRect(100, 300, 640, 480) << QMargins() << QRect(0, 0, 1024, 700)
                                         << SNAP_BOTTOM << QRect(100, 220, 640, 480);
}

void tst_WindowSnap::placeSaved()
{
    QFETCH(QRect, saved);
    QFETCH(QMargins, margins);
    QFETCH(QRect, workArea);
    QFETCH(int, edges);
    QFETCH(QRect, frame);
    const QRect placed = PlaceSavedWindow(saved, margins, workArea, edges);
    QCOMPARE(placed, frame);
    QVERIFY(workArea.contains(placed));
    // The next settled move finds the window on the edges it was saved on, and no others.
    SnapState state;
    SnapMovingRect(placed, workArea, 10, placed.center(), state);
    if (edges != 0)
        QCOMPARE(state.nEdges, edges);
}

// A pick window opens on the screen of the window that asked (the anchor lies on it), wholly
// inside that screen's work area: two screens side by side, the second with a bottom panel.
void tst_WindowSnap::placePick_data()
{
    QTest::addColumn<std::optional<QPoint>>("saved");
    QTest::addColumn<QSize>("inside");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QRect>("frame");
    const QRect second(1600, 0, 1280, 984);
    QTest::newRow("centred on the caller") << std::optional<QPoint>() << QSize(700, 480) << second
                                           << QPoint(2200, 500) << QRect(1846, 243, 708, 514);
    QTest::newRow("caller near the bottom") << std::optional<QPoint>() << QSize(700, 480) << second
                                            << QPoint(2200, 950) << QRect(1846, 470, 708, 514);
    QTest::newRow("caller at the left edge") << std::optional<QPoint>() << QSize(700, 480) << second
                                             << QPoint(1610, 100) << QRect(1600, 0, 708, 514);
    QTest::newRow("saved on the caller's screen") << std::optional<QPoint>(QPoint(2000, 100)) << QSize(700, 480)
                                                  << second << QPoint(2800, 900) << QRect(2000, 100, 708, 514);
    QTest::newRow("saved on another screen") << std::optional<QPoint>(QPoint(100, 100)) << QSize(700, 480)
                                             << second << QPoint(2200, 500) << QRect(1846, 243, 708, 514);
    QTest::newRow("saved partly below the screen") << std::optional<QPoint>(QPoint(2000, 700)) << QSize(700, 480)
                                                   << second << QPoint(2200, 500) << QRect(2000, 470, 708, 514);
    QTest::newRow("larger than the screen") << std::optional<QPoint>() << QSize(1400, 1100) << second
                                            << QPoint(2200, 500) << second;
}

void tst_WindowSnap::placePick()
{
    QFETCH(std::optional<QPoint>, saved);
    QFETCH(QSize, inside);
    QFETCH(QRect, workArea);
    QFETCH(QPoint, anchor);
    const QRect placed = PlacePickWindow(saved, inside, QMargins(4, 30, 4, 4), workArea, anchor);
    QTEST(placed, "frame");
    QVERIFY(workArea.contains(placed));
}

REGISTER_TEST(tst_WindowSnap)
#include "tst_WindowSnap.moc"
