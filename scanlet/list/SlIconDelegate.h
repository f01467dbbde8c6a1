// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

class QFontMetrics;

// Draws the items of the icon views: every item fills its grid cell, whatever the first item's
// name needs (the view keeps uniform item sizes, so a million items cost one size), and its
// name wraps below the picture over up to three lines, breaking inside a word where it has to;
// only what is left after the last line is elided.
class CSlIconDelegate : public QStyledItemDelegate
{
public:
    static constexpr int MAX_LINES = 3;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The grid cell of the large icons: a 32-pixel icon above three lines of names.
    static QSize LargeIconGrid(const QFontMetrics &metrics);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The lines text is shown in within width, at most maxLines, the last one elided when the
    // text goes on.
    static QStringList NameLines(const QString &text, const QFont &font, int width, int maxLines);
};
