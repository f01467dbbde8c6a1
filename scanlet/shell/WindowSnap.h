// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

#include <optional>

// Snapping the browser's window to the edges of the screen's work area. Rectangles are in the
// work area's coordinates as the window's frame (left, top, right + 1, bottom + 1 exclusive).
constexpr int SNAP_LEFT = 1;
constexpr int SNAP_RIGHT = 2;
constexpr int SNAP_TOP = 4;
constexpr int SNAP_BOTTOM = 8;

struct SnapState
{
    int nEdges = 0;   // the edges the window sticks to
    QPoint ptGrab;    // cursor position where the current snap began
};

// The window is being moved to rect with the cursor at cursor: within distance of an edge it
// jumps onto it, and sticks there until the cursor has moved more than distance from where the
// snap began. Returns the rectangle to use; updates state. distance 0 turns snapping off.
QRect SnapMovingRect(const QRect &rect, const QRect &workArea, int distance, const QPoint &cursor,
                     SnapState &state);

// Moves rect onto the remembered edges (after a display change, or at start). False, and rect
// unchanged, when no edge is remembered. A rectangle wider or taller than the work area is cut
// to it and placed at 0 on that axis.
bool ReapplySnap(QRect &rect, const QRect &workArea, int edges);

// Where a saved window lands in a work area: saved is the stored place (the frame's top left
// and the inside's size), frameMargins what the window manager adds around the inside. The frame
// is shrunk to fit the work area, moved into it and put back on its remembered edges, so a
// place saved on a larger, scaled or other screen never leaves the title bar or the status bar
// off screen. Returns the frame's rectangle.
QRect PlaceSavedWindow(const QRect &saved, const QMargins &frameMargins, const QRect &workArea,
                       int edges);

// Where a pick window opens: on the screen of the window that asked for it (anchor: a point on
// that window), wholly inside that screen's work area. A saved place whose middle lies on that
// screen is kept; without one the window is centred on anchor. inside is the size wanted for
// the inside. Returns the frame's rectangle as PlaceSavedWindow does.
QRect PlacePickWindow(const std::optional<QPoint> &savedTopLeft, const QSize &inside,
                      const QMargins &frameMargins, const QRect &workArea, const QPoint &anchor);
