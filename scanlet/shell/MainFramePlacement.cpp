// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's place on the screen: the saved placement applied and captured, and snapping to
// the work area's edges.
#include "scanlet/shell/MainFrame.h"

#include "scanlet/list/SlListView.h"
#include "scanlet/shell/BrowserSettings.h"
#include "scanlet/shell/ComboToolBar.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize DEFAULT_SIZE(640, 480);
// A move counts as finished when the window manager has reported no position for this long.
constexpr int MOVE_SETTLE_MS = 250;

} // namespace

void CMainFrame::ApplyPlacement()
{
    QRect saved = m_settings.m_rcWindow;
    const QScreen *home = QGuiApplication::screenAt(saved.center());
    if (!home)
        home = QGuiApplication::primaryScreen();
    // Never larger than the screen it opens on, whatever was stored.
    const QSize room = home ? home->availableGeometry().size() : saved.size();
    resize(saved.isEmpty() ? DEFAULT_SIZE.boundedTo(room) : saved.size().boundedTo(room));
    // Only the first browser takes its saved place; later ones let the window manager choose,
    // so two windows do not cover each other exactly.
    if (!saved.isEmpty() && m_settings.m_bFirstInstance) {
        if (const QScreen *screen = QGuiApplication::screenAt(saved.center()))
            ReapplySnap(saved, screen->availableGeometry(), m_settings.m_nSnapFlag);
        move(saved.topLeft());
    }
    m_pToolBar->setVisible(m_settings.m_nBarState & BARSTATE_TOOLBAR);
    statusBar()->setVisible(m_settings.m_nBarState & BARSTATE_STATUSBAR);
    const int split = std::clamp(m_settings.m_nSplitPos, 40, std::max(40, width() - 100));
    m_pSplitter->setSizes({split, std::max(width() - split, 100)});
    m_pToolBar->SetComboWidth(split);

    m_pSnapTimer = new QTimer(this);
    m_pSnapTimer->setSingleShot(true);
    m_pSnapTimer->setInterval(MOVE_SETTLE_MS);
    connect(m_pSnapTimer, &QTimer::timeout, this, &CMainFrame::SnapAfterMove);
}

void CMainFrame::CaptureWindowState()
{
    // The position is the frame's, as move() takes it; the size is the inside's, as resize()
    // takes it. normalGeometry() keeps the restored rectangle while maximized.
    const QPoint frameOffset = geometry().topLeft() - pos();
    const QRect normal = normalGeometry();
    m_settings.m_rcWindow = QRect(normal.topLeft() - frameOffset, normal.size());
    m_settings.m_bMaximized = isMaximized() ? 1 : 0;
    m_settings.m_nBarState = (m_pToolBar->isVisibleTo(this) ? BARSTATE_TOOLBAR : 0)
                           | (statusBar()->isVisibleTo(this) ? BARSTATE_STATUSBAR : 0);
    m_pList->SaveColumns();
}

// Only X11 lets a client place its own window; elsewhere snapping is off.
bool CMainFrame::CanSnap() const
{
    return m_settings.m_nSnap > 0 && QGuiApplication::platformName() == u"xcb"
        && !isMaximized() && !isFullScreen();
}

void CMainFrame::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (CanSnap() && !m_bSnapMoving)
        m_pSnapTimer->start();
}

// The window manager moves the window itself, so the rules are applied once the move is over:
// within reach of an edge the window lands on it, and the edges it lands on are remembered.
void CMainFrame::SnapAfterMove()
{
    const QScreen *screen = this->screen();
    if (!screen || !CanSnap())
        return;
    const QRect frame = frameGeometry();
    SnapState state; // a finished move has no drag to pull free from
    const QRect snapped = SnapMovingRect(frame, screen->availableGeometry(), m_settings.m_nSnap,
                                         QCursor::pos(), state);
    m_settings.m_nSnapFlag = state.nEdges;
    if (snapped.topLeft() != frame.topLeft()) {
        m_bSnapMoving = true;
        move(snapped.topLeft());
        m_bSnapMoving = false;
    }
}

void CMainFrame::OnScreenAreaChanged(const QRect &area)
{
    QRect frame = frameGeometry();
    if (!CanSnap() || !ReapplySnap(frame, area, m_settings.m_nSnapFlag))
        return;
    m_bSnapMoving = true;
    move(frame.topLeft());
    if (frame.size() != frameGeometry().size())
        resize(size() + frame.size() - frameGeometry().size());
    m_bSnapMoving = false;
}
