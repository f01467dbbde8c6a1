// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlNameOnlySelection.h"

#include <QPainter>


void CSlNameOnlySelection::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // Styles that mark the whole row have filled this cell before the delegate draws it.
    if (index.column() != 0 && (option.state & QStyle::State_Selected))
        painter->fillRect(option.rect, option.palette.base());
    QStyledItemDelegate::paint(painter, option, index);
}

void CSlNameOnlySelection::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The name is the model's first column wherever the user has moved it.
    if (index.column() != 0)
        option->state &= ~QStyle::State_Selected;
}
