// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's place on the screen: the saved placement applied and captured, and snapping to
// the work area's edges.
#include "scanlet/shell/MainFrame.h"

#include "scanlet/list/ColumnFit.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/list/SlListView.h"
#include "scanlet/shell/BrowserSettings.h"
#include "scanlet/shell/ComboToolBar.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize DEFAULT_SIZE(640, 480);
// A move counts as finished when the window manager has reported no position for this long.
constexpr int MOVE_SETTLE_MS = 250;

// A Wayland client can neither place its window nor learn where it is.
bool CanPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(u"wayland");
}

// The work area of the screen rect lies on, else of the primary screen (a place saved on a
// screen that is gone); empty without any screen.
QRect WorkAreaFor(const QRect &rect)
{
    const QScreen *screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void CMainFrame::ApplyPlacement()
{
    const QRect saved = m_settings.m_rcWindow;
    // Only the first browser takes its saved place; later ones let the window manager choose,
    // so two windows do not cover each other exactly.
    const bool placeSaved = !saved.isEmpty() && m_settings.m_bFirstInstance && CanPlaceWindows();
    QRect frame(placeSaved ? saved.topLeft() : QPoint(), saved.isEmpty() ? DEFAULT_SIZE : saved.size());
    m_nPlaceEdges = placeSaved ? m_settings.m_nSnapFlag : 0;
    const bool pick = m_settings.IsPickMode();
    // The combo's width is part of what the toolbar needs.
    m_pToolBar->SetComboWidth(std::clamp(m_settings.m_nSplitPos, 40, std::max(40, frame.width() - 100)));
    // The window manager's frame is not known before the window is shown: for now the inside
    // stands for the frame, and KeepOnScreen corrects the place once the frame is there.
    if (pick)
        frame = PlaceForPick(frame, placeSaved);
    else if (const QRect area = WorkAreaFor(frame); !area.isEmpty())
        frame = PlaceSavedWindow(frame, {}, area, m_nPlaceEdges);
    resize(frame.size());
    if ((placeSaved || pick) && CanPlaceWindows())
        move(frame.topLeft());
    m_pToolBar->setVisible(m_settings.m_nBarState & BARSTATE_TOOLBAR);
    statusBar()->setVisible(m_settings.m_nBarState & BARSTATE_STATUSBAR);
    const int split = std::clamp(m_settings.m_nSplitPos, 40, std::max(40, width() - 100));
    m_pSplitter->setSizes({split, std::max(width() - split, 100)});
    m_pToolBar->SetComboWidth(split);
    FitFirstColumns(width() - split);

    m_pSnapTimer = new QTimer(this);
    m_pSnapTimer->setSingleShot(true);
    m_pSnapTimer->setInterval(MOVE_SETTLE_MS);
    connect(m_pSnapTimer, &QTimer::timeout, this, &CMainFrame::SnapAfterMove);
}

// A pick window belongs to the window that started it: it opens on that window's screen (the
// pointer is there, the user has just pressed Browse), and wide enough for its toolbar, so the
// OK button is never folded away.
QRect CMainFrame::PlaceForPick(const QRect &wanted, bool placeSaved) const
{
    const QPoint anchor = QCursor::pos();
    const QScreen *screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    QSize inside = wanted.size();
    inside.setWidth(std::max(inside.width(), m_pToolBar->sizeHint().width()));
    const std::optional<QPoint> saved = placeSaved ? std::optional(wanted.topLeft()) : std::nullopt;
    return PlacePickWindow(saved, inside, {}, screen->availableGeometry(), anchor);
}

// At the first start the list's columns fit the width the list opens with, so the date and
// the attributes are not past its edge.
void CMainFrame::FitFirstColumns(int paneWidth)
{
    if (m_settings.m_bColumnWidthsStored)
        return;
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int listWidth = paneWidth - m_pSplitter->handleWidth() - scrollBar - frame;
    FitColumnsToWidth(m_settings.m_anColumnWidth, ColumnKeysOfKind(LK_FILES), listWidth, m_pList->fontMetrics());
}

void CMainFrame::CaptureWindowState()
{
    // The position is the frame's, as move() takes it; the size is the inside's, as resize()
    // takes it. normalGeometry() keeps the restored rectangle while maximized. A Wayland
    // session knows no position, so the one saved before stays.
    const QPoint frameOffset = geometry().topLeft() - pos();
    const QRect normal = normalGeometry();
    const QPoint topLeft = CanPlaceWindows() ? normal.topLeft() - frameOffset : m_settings.m_rcWindow.topLeft();
    m_settings.m_rcWindow = QRect(topLeft, normal.size());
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

void CMainFrame::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_nPlaceEdges >= 0)
        QTimer::singleShot(MOVE_SETTLE_MS, this, &CMainFrame::KeepOnScreen);
}

// Once the window manager has framed the window, the frame (title bar and borders included)
// is fitted into the work area and put back on the edges it was saved on; then the window
// stands where it stays, and messages may open over it.
void CMainFrame::KeepOnScreen()
{
    FitOnScreen();
    ShowHeldErrors();
}

void CMainFrame::FitOnScreen()
{
    const int edges = std::exchange(m_nPlaceEdges, -1);
    const QRect area = screen() ? screen()->availableGeometry() : QRect();
    if (edges < 0 || area.isEmpty() || !windowHandle() || isMaximized() || isFullScreen())
        return;
    const QMargins margins = windowHandle()->frameMargins();
    const QRect frame = frameGeometry();
    const QRect placed = PlaceSavedWindow(QRect(frame.topLeft(), size()), margins, area, edges);
    if (placed == frame)
        return;
    m_bSnapMoving = true;
    if (CanPlaceWindows())
        move(placed.topLeft());
    resize(placed.size().shrunkBy(margins));
    m_bSnapMoving = false;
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
    // Before KeepOnScreen the frame may still be the unframed guess: its edges would be wrong.
    if (!screen || !CanSnap() || m_nPlaceEdges >= 0)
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
