// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// The details view without full-row selection (ViewStyle bit 0x10 clear): a selected row is
// marked by its name alone, the other cells are drawn as unselected. The selection itself
// still holds whole rows.
class CSlNameOnlySelection : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
