// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/TabCtrlEx.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolTip>
#include <algorithm>

CTabCtrlEx::CTabCtrlEx(QWidget *parent) : QTabBar(parent)
{
}

void CTabCtrlEx::SetMultiRow(bool multi)
{
    if (multi == m_bMultiRow)
        return;
    m_bMultiRow = multi;
    // The wrapped rows replace the scroll buttons; single-row mode gets QTabBar's own back.
    setUsesScrollButtons(!multi);
    m_nHover = -1;
    m_nRows = RowCount();
    updateGeometry();
    update();
    Q_EMIT RowCountChanged(m_nRows);
}

bool CTabCtrlEx::Wraps() const
{
    return m_bMultiRow && (shape() == RoundedNorth || shape() == TriangularNorth
                           || shape() == RoundedSouth || shape() == TriangularSouth);
}

int CTabCtrlEx::RowCount() const
{
    if (count() == 0)
        return 0;
    return Wraps() ? LayoutRows(width()).rows : 1;
}

int CTabCtrlEx::RowHeight() const
{
    int height = 0;
    for (int i = 0; i < count(); ++i)
        height = std::max(height, tabSizeHint(i).height());
    return height;
}

// Each tab at its natural width, rows filled left to right; a tab wider than the bar gets the
// whole row. The rows turn round so the current tab's row comes last, next to the page: the
// style draws the current tab joined to whatever lies below it.
CTabCtrlEx::RowLayout CTabCtrlEx::LayoutRows(int width) const
{
    RowLayout layout;
    if (count() == 0)
        return layout;
    layout.rects.reserve(count());
    int x = 0;
    int row = 0;
    for (int i = 0; i < count(); ++i) {
        const int tabWidth = std::min(tabSizeHint(i).width(), std::max(width, 1));
        if (x > 0 && x + tabWidth > width) {
            ++row;
            x = 0;
        }
        // The top holds the row number until the rows are placed.
        layout.rects.append(QRect(x, row, tabWidth, 0));
        x += tabWidth;
    }
    layout.rows = row + 1;
    const int current = currentIndex();
    const int lastRow = current >= 0 ? layout.rects.at(current).top() : layout.rows - 1;
    const int rowHeight = RowHeight();
    for (QRect &rect : layout.rects) {
        const int place = (rect.top() - lastRow - 1 + 2 * layout.rows) % layout.rows;
        rect = QRect(rect.left(), place * rowHeight, rect.width(), rowHeight);
    }
    return layout;
}

QRect CTabCtrlEx::TabRectAt(int index) const
{
    if (!Wraps())
        return tabRect(index);
    if (index < 0 || index >= count())
        return {};
    return LayoutRows(width()).rects.at(index);
}

int CTabCtrlEx::TabIndexAt(const QPoint &pos) const
{
    if (!Wraps())
        return tabAt(pos);
    const QList<QRect> rects = LayoutRows(width()).rects;
    for (int i = 0; i < rects.size(); ++i) {
        if (rects.at(i).contains(pos))
            return i;
    }
    return -1;
}

QSize CTabCtrlEx::sizeHint() const
{
    if (!Wraps())
        return QTabBar::sizeHint();
    // Never ask for more width than the widest tab: the rows wrap instead.
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, tabSizeHint(i).width());
    // Until a layout gives the bar its width, one row: the minimum grows it once it is known.
    return {widest, testAttribute(Qt::WA_Resized) ? heightForWidth(width()) : RowHeight()};
}

QSize CTabCtrlEx::minimumSizeHint() const
{
    if (!Wraps())
        return QTabBar::minimumSizeHint();
    // Before the first layout the width is a placeholder; the rows count once it is real.
    const int rows = testAttribute(Qt::WA_Resized) ? std::max(RowCount(), 1) : 1;
    return {std::min(sizeHint().width(), 100), rows * RowHeight()};
}

bool CTabCtrlEx::hasHeightForWidth() const
{
    return Wraps();
}

int CTabCtrlEx::heightForWidth(int width) const
{
    if (!Wraps())
        return QTabBar::heightForWidth(width);
    return std::max(LayoutRows(width).rows, 1) * RowHeight();
}

void CTabCtrlEx::CheckRowCount()
{
    const int rows = RowCount();
    if (rows == m_nRows)
        return;
    m_nRows = rows;
    updateGeometry();
    Q_EMIT RowCountChanged(rows);
}

void CTabCtrlEx::SetHover(int index)
{
    if (index == m_nHover)
        return;
    m_nHover = index;
    update();
}

bool CTabCtrlEx::event(QEvent *event)
{
    if (Wraps()) {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            SetHover(TabIndexAt(static_cast<QHoverEvent *>(event)->position().toPoint()));
            break;
        case QEvent::HoverLeave:
            SetHover(-1);
            break;
        case QEvent::ToolTip: {
            const auto *help = static_cast<QHelpEvent *>(event);
            const int index = TabIndexAt(help->pos());
            if (index < 0 || tabToolTip(index).isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), tabToolTip(index), this);
            return true;
        }
        case QEvent::Show:
            // The width is real now; let the layout ask for all rows.
            m_nRows = RowCount();
            updateGeometry();
            break;
        default:
            break;
        }
    }
    return QTabBar::event(event);
}

void CTabCtrlEx::paintEvent(QPaintEvent *event)
{
    if (!Wraps()) {
        QTabBar::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    const QList<QRect> rects = LayoutRows(width()).rects;
    const int current = currentIndex();
    const bool north = shape() == RoundedNorth || shape() == TriangularNorth;
    if (drawBase()) {
        QStyleOptionTabBarBase base;
        base.initFrom(this);
        base.shape = shape();
        base.documentMode = documentMode();
        base.tabBarRect = rect();
        if (current >= 0)
            base.selectedTabRect = rects.at(current);
        const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
        base.rect = QRect(0, north ? height() - overlap : 0, width(), overlap);
        painter.drawPrimitive(QStyle::PE_FrameTabBarBase, base);
    }
    const auto sameRow = [&rects](int a, int b) {
        return b >= 0 && b < rects.size() && rects.at(a).top() == rects.at(b).top();
    };
    // The current tab last, so its frame lies over its neighbours'.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < rects.size(); ++i) {
            if ((i == current) != (pass == 1))
                continue;
            QStyleOptionTab option;
            initStyleOption(&option, i);
            option.rect = rects.at(i);
            option.state.setFlag(QStyle::State_MouseOver, i == m_nHover);
            const bool first = !sameRow(i, i - 1);
            const bool last = !sameRow(i, i + 1);
            option.position = first && last ? QStyleOptionTab::OnlyOneTab
                              : first       ? QStyleOptionTab::Beginning
                              : last        ? QStyleOptionTab::End
                                            : QStyleOptionTab::Middle;
            option.selectedPosition = current == i - 1 && sameRow(i, i - 1)
                                          ? QStyleOptionTab::PreviousIsSelected
                                      : current == i + 1 && sameRow(i, i + 1)
                                          ? QStyleOptionTab::NextIsSelected
                                          : QStyleOptionTab::NotAdjacent;
            // QTabBar elided the text for its own one-row rect; elide for ours.
            option.text = tabText(i);
            const QRect textRect = style()->subElementRect(QStyle::SE_TabBarTabText, &option, this);
            option.text = fontMetrics().elidedText(tabText(i), Qt::ElideRight, textRect.width(),
                                                   Qt::TextShowMnemonic);
            painter.drawControl(QStyle::CE_TabBarTab, option);
        }
    }
}

void CTabCtrlEx::mousePressEvent(QMouseEvent *event)
{
    if (!Wraps()) {
        QTabBar::mousePressEvent(event);
        return;
    }
    const int index = TabIndexAt(event->position().toPoint());
    if (index >= 0)
        Q_EMIT tabBarClicked(index);
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (index >= 0 && isTabEnabled(index))
        setCurrentIndex(index);
    event->accept();
}

void CTabCtrlEx::mouseReleaseEvent(QMouseEvent *event)
{
    if (!Wraps()) {
        QTabBar::mouseReleaseEvent(event);
        return;
    }
    event->setAccepted(event->button() == Qt::LeftButton);
}

void CTabCtrlEx::mouseMoveEvent(QMouseEvent *event)
{
    if (!Wraps()) {
        QTabBar::mouseMoveEvent(event);
        return;
    }
    // No dragging across rows; only the hover follows the mouse.
    SetHover(TabIndexAt(event->position().toPoint()));
    event->accept();
}

void CTabCtrlEx::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!Wraps()) {
        QTabBar::mouseDoubleClickEvent(event);
        return;
    }
    Q_EMIT tabBarDoubleClicked(TabIndexAt(event->position().toPoint()));
    mousePressEvent(event);
}

void CTabCtrlEx::resizeEvent(QResizeEvent *event)
{
    QTabBar::resizeEvent(event);
    if (Wraps())
        CheckRowCount();
}

void CTabCtrlEx::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    if (Wraps()) {
        CheckRowCount();
        update();
    }
}
