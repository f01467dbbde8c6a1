// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/list/ListSettings.h"

#include <QRect>
#include <QString>
#include <QStringList>

class CProfileStore;

// The browser's one settings record, in the copy tool's store: loaded at start, saved when the
// frame closes and at exit. The placement values live in "Frame<id>", so each start mode (stand-
// alone, picking a source, picking a target) keeps its own window.
struct BrowserSettings : CListSettings
{
    QString m_strCaption;           // -caption: the first part of the title
    int m_nId = 0;                  // -id: 0 stand-alone, else the copy tool's field
    QRect m_rcWindow;               // "XPos", "YPos", "Width", "Height": the normal rectangle
    int m_nSplitPos = 200;          // "SplitPos": width of the tree pane
    int m_nBufferSize = 1024;       // the copy tool's "BufferSize" (KB), read only
    int m_nBufferSizeFTP = 32;      // the copy tool's "BufferSizeFTP" (KB), read only
    QStringList m_aBrowse;          // history list "Browse": the path combo's drop-down
    QStringList m_aFavor;           // history list "Favor": the Favorites menu
    int m_bFlatToolBar = 1;         // "FlatToolBar"
    int m_nNetWalk = 0;             // "NetWalk": kept; only name matching exists
    int m_bMaximized = 0;           // "Maximized"
    int m_nBarState = 3;            // "BarState": 1 toolbar, 2 status bar
    int m_nSnap = 10;               // "Snap": pixels, 0 off
    int m_nSnapFlag = 0;            // "SnapFlag": 1 left, 2 right, 4 top, 8 bottom
    bool m_bFirstInstance = true;   // no stand-alone browser ran at start; not stored

    bool IsPickMode() const { return m_nId != 0; }
    QString PlacementSection() const;

    void Load(const CProfileStore &store);
    void LoadPlacement(const CProfileStore &store);
    // Writes only what changed since stored (what the store held at load or at the last Save),
    // onto what the store holds now, under its write lock: two windows, or a window and the
    // copy tool, never undo each other's changes. Lists are merged entry by entry and come back
    // merged; stored becomes what the store now holds.
    void Save(CProfileStore &store, BrowserSettings &stored);
};

constexpr int BARSTATE_TOOLBAR = 0x1;
constexpr int BARSTATE_STATUSBAR = 0x2;
