// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlLinkEmblem.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The pixmap sizes the marked icon holds; an icon drawn at another size is scaled from one of
// these.
constexpr int SIZES[] = {16, 22, 24, 32, 48, 64, 96};

// A white square with a dark frame and a bent arrow, for themes without a link emblem.
void DrawArrow(QPainter &painter, const QRectF &corner)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Pen width is an eighth of the corner, at least one pixel, and the box is inset by half a pen
    // so the frame stays inside the corner.
    const qreal pen = std::max(1.0, corner.width() / 8);
    const QRectF box = corner.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    painter.setPen(QPen(Qt::black, pen));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    const qreal w = box.width();
    QPainterPath arrow;
    // The stroke rises from the lower left and bends right to the tip; the two short lines below
    // make the arrowhead.
    arrow.moveTo(box.left() + w * 0.25, box.bottom() - w * 0.2);
    arrow.quadTo(box.left() + w * 0.25, box.top() + w * 0.35, box.right() - w * 0.25, box.top() + w * 0.35);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arrow);
    const QPointF tip(box.right() - w * 0.2, box.top() + w * 0.35);
    painter.drawLine(tip, tip + QPointF(-w * 0.22, -w * 0.18));
    painter.drawLine(tip, tip + QPointF(-w * 0.22, w * 0.18));
}

} // namespace

QIcon WithLinkEmblem(const QIcon &icon)
{
    // A null emblem (the theme has none) selects the drawn arrow for every size.
    const QIcon emblem = QIcon::fromTheme(u"emblem-symbolic-link"_s);
    QIcon marked;
    for (int size : SIZES) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        icon.paint(&painter, pixmap.rect());
        // The emblem takes half the side, at least 8 pixels: 8 at 16, 24 at 48, placed flush with
        // the lower left corner.
        const int side = std::max(8, size / 2);
        const QRect corner(0, size - side, side, side);
        if (emblem.isNull())
            DrawArrow(painter, corner);
        else
            emblem.paint(&painter, corner);
        // Painting ends before the pixmap is added, so the icon gets the finished picture.
        painter.end();
        marked.addPixmap(pixmap);
    }
    return marked;
}
