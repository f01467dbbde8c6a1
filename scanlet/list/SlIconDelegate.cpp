// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlIconDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QListView>
#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int CELL_MARGIN = 2; // between neighbouring cells
constexpr int TEXT_GAP = 2;    // between the picture and the name

} // namespace

QSize CSlIconDelegate::LargeIconGrid(const QFontMetrics &metrics)
{
    // At least 100 pixels or 14 average characters wide; tall enough for the 32-pixel icon,
    // MAX_LINES text lines and 12 pixels of padding. With 7-pixel characters and 16-pixel lines:
    // 98 becomes 100, height 32 + 48 + 12 = 92.
    return QSize(std::max(100, metrics.averageCharWidth() * 14), 32 + MAX_LINES * metrics.height() + 12);
}

QSize CSlIconDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QListView *>(parent());
    // Without a QListView parent or a valid grid size, the style's own size for the item is used.
    if (!view || !view->gridSize().isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    // The grid cell less a margin on each side: a 100 x 92 grid gives 96 x 88 for every item.
    return view->gridSize() - QSize(2 * CELL_MARGIN, 2 * CELL_MARGIN);
}

QStringList CSlIconDelegate::NameLines(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    // Empty text, no width or no lines allowed give an empty list, and paint then draws no name.
    if (text.isEmpty() || width <= 0 || maxLines <= 0)
        return lines;
    QTextLayout layout(text, font);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // When this line is the last one allowed, it takes all the text from its start on, elided
        // to the width, and the loop stops.
        if (lines.size() + 1 == maxLines) {
            // The last line takes the rest, elided when it does not fit.
            lines.append(QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        // Lines before the last get exactly the text the layout fitted on them.
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

void CSlIconDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The name is removed from the option so the style draws only picture, selection and focus;
    // the name is drawn below by hand.
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The picture (and the focus and hover look) as the style draws it, without the name.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect icon = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, widget);
    const QFontMetrics metrics(opt.font);
    // The name area starts just below the decoration plus the gap, one pixel in from each side,
    // and runs to the bottom of the cell.
    const QRect area(opt.rect.left() + 1, icon.bottom() + 1 + TEXT_GAP, opt.rect.width() - 2,
                     opt.rect.bottom() - icon.bottom() - TEXT_GAP);
    // The line count is capped both by MAX_LINES and by the whole lines that fit in the area's
    // height.
    const QStringList lines = NameLines(text, opt.font, area.width(), std::min(MAX_LINES, area.height() / metrics.height()));
    if (lines.isEmpty())
        return;
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The highlight covers only the widest line plus a pixel each side, centred in the area, and
    // is as tall as the lines drawn.
    const QRect block(area.left() + (area.width() - widest) / 2 - 1, area.top(), widest + 2,
                      int(lines.size()) * metrics.height());
    const bool selected = opt.state & QStyle::State_Selected;
    // A disabled item uses the disabled colours; otherwise the active or inactive group follows
    // the Active state in the option.
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (opt.state & QStyle::State_Active)                                ? QPalette::Active
                                                                            : QPalette::Inactive;
    painter->save();
    if (selected)
        painter->fillRect(block, opt.palette.brush(group, QPalette::Highlight));
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    int y = area.top();
    for (const QString &line : lines) {
        // Each line is centred in the full area width, one font height below the last.
        painter->drawText(QRect(area.left(), y, area.width(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop, line);
        y += metrics.height();
    }
    painter->restore();
}
