// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

CElidedLabel::CElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    // Plain text shows markup in a path as written, and elidedText measures the very text that is
    // drawn.
    setTextFormat(Qt::PlainText);
}

QSize CElidedLabel::minimumSizeHint() const
{
    // Any width will do: the text shortens to fit.
    return {0, QLabel::minimumSizeHint().height()};
}

void CElidedLabel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    // Text that fits the contents width is returned unchanged.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
    // visualAlignment mirrors left and right in right-to-left layouts, and isEnabled selects the
    // disabled colours.
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown, foregroundRole());
}
