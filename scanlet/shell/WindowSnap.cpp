// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/WindowSnap.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Edges as the rectangle rules count them: right and bottom are one past the last pixel.
int RightOf(const QRect &r) { return r.x() + r.width(); }
int BottomOf(const QRect &r) { return r.y() + r.height(); }

// Inclusive on both sides: with distance 10 and edge 0, any value from -10 to 10 is near.
bool Near(int value, int edge, int distance)
{
    return edge - distance <= value && value <= edge + distance;
}

// Both left and right can be set when the rectangle's width is within distance of the area's
// width.
int EdgesNear(const QRect &rect, const QRect &area, int distance)
{
    int edges = 0;
    if (Near(rect.x(), area.x(), distance))
        edges |= SNAP_LEFT;
    if (Near(RightOf(rect), RightOf(area), distance))
        edges |= SNAP_RIGHT;
    if (Near(rect.y(), area.y(), distance))
        edges |= SNAP_TOP;
    if (Near(BottomOf(rect), BottomOf(area), distance))
        edges |= SNAP_BOTTOM;
    return edges;
}

} // namespace

QRect SnapMovingRect(const QRect &rect, const QRect &workArea, int distance, const QPoint &cursor,
                     SnapState &state)
{
    if (distance == 0)
        return rect;
    int edges = EdgesNear(rect, workArea, distance);
    if (edges == 0)
        return rect;
    const int w = rect.width();
    const int h = rect.height();
    int x = rect.x();
    int y = rect.y();
    // An edge that was not snapped in the last call starts a new snap at the current cursor.
    // Otherwise the cursor's travel since the grab decides whether the window comes free.
    if (edges & ~state.nEdges) {
        state.ptGrab = cursor;
    } else {
        // Pulled further than the distance from where the snap began: the window comes free.
        if ((edges & (SNAP_LEFT | SNAP_RIGHT)) && std::abs(cursor.x() - state.ptGrab.x()) > distance) {
            edges &= ~(SNAP_LEFT | SNAP_RIGHT);
            // Example: distance 10, grab at x 100, cursor at x 111; 11 is more than 10, so the
            // horizontal edges are dropped and x moves by 11.
            x += cursor.x() - state.ptGrab.x();
        }
        if ((edges & (SNAP_TOP | SNAP_BOTTOM)) && std::abs(cursor.y() - state.ptGrab.y()) > distance) {
            edges &= ~(SNAP_TOP | SNAP_BOTTOM);
            y += cursor.y() - state.ptGrab.y();
        }
    }
    // When both edges are near, left and top win over right and bottom.
    if (edges & SNAP_LEFT)
        x = workArea.x();
    else if (edges & SNAP_RIGHT)
        x = RightOf(workArea) - w;
    if (edges & SNAP_TOP)
        y = workArea.y();
    else if (edges & SNAP_BOTTOM)
        y = BottomOf(workArea) - h;
    // Only the edges still held are stored, so touching an edge again later records a new grab
    // point.
    state.nEdges = edges;
    return QRect(x, y, w, h);
}

bool ReapplySnap(QRect &rect, const QRect &workArea, int edges)
{
    if (edges == 0)
        return false;
    int w = rect.width();
    int h = rect.height();
    int x = rect.x();
    int y = rect.y();
    if (edges & SNAP_LEFT) {
        x = workArea.x();
    } else if (edges & SNAP_RIGHT) {
        x = RightOf(workArea) - w;
        // Example: area 0 to 1000 and w 1200 gives x = -200, so the width is cut to 1000 and x set
        // to 0.
        if (x < 0) {
            w = workArea.width();
            x = 0;
        }
    }
    if (edges & SNAP_TOP) {
        y = workArea.y();
    } else if (edges & SNAP_BOTTOM) {
        y = BottomOf(workArea) - h;
        if (y < 0) {
            h = workArea.height();
            y = 0;
        }
    }
    rect = QRect(x, y, w, h);
    return true;
}

QRect PlaceSavedWindow(const QRect &saved, const QMargins &frameMargins, const QRect &workArea,
                       int edges)
{
    // The frame's size is the inside plus the margins, capped at the work area's size.
    const QSize frameSize = saved.size().grownBy(frameMargins).boundedTo(workArea.size());
    QRect frame(saved.topLeft(), frameSize);
    // Because the frame is no larger than the area, the bounds of clamp are in order. Example:
    // area 0 to 1920, width 800 at x 1500, so the frame moves to 1120.
    frame.moveLeft(std::clamp(frame.x(), workArea.x(), RightOf(workArea) - frame.width()));
    frame.moveTop(std::clamp(frame.y(), workArea.y(), BottomOf(workArea) - frame.height()));
    ReapplySnap(frame, workArea, edges);
    return frame;
}

QRect PlacePickWindow(const std::optional<QPoint> &savedTopLeft, const QSize &inside,
                      const QMargins &frameMargins, const QRect &workArea, const QPoint &anchor)
{
    const QSize frameSize = inside.grownBy(frameMargins).boundedTo(workArea.size());
    // The saved place is used only when the middle of a frame placed there lies in this work area.
    const bool savedHere = savedTopLeft && workArea.contains(QRect(*savedTopLeft, frameSize).center());
    const QPoint topLeft = savedHere ? *savedTopLeft
                                     : anchor - QPoint(frameSize.width() / 2, frameSize.height() / 2);
    // The inside size is passed because PlaceSavedWindow adds the margins again; edges 0 means no
    // snapping.
    return PlaceSavedWindow(QRect(topLeft, inside), frameMargins, workArea, 0);
}
