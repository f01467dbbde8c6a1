// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QTabBar>

// A tab bar that can wrap its tabs into several rows instead of scrolling them, so every tab
// stays visible. In single-row mode it is a plain QTabBar. In multi-row mode the row holding
// the current tab is the one nearest the page, as tab controls do. The height follows the
// width through heightForWidth, so a layout makes room for all rows.
// Multi-row applies to tabs on top or at the bottom; vertical shapes keep QTabBar's layout.
class CTabCtrlEx : public QTabBar
{
    Q_OBJECT

public:
    explicit CTabCtrlEx(QWidget *parent = nullptr);

    void SetMultiRow(bool multi);
    bool IsMultiRow() const { return m_bMultiRow; }
    int RowCount() const;

    // Geometry in either mode; QTabBar's tabRect/tabAt know only one row.
    QRect TabRectAt(int index) const;
    int TabIndexAt(const QPoint &pos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void RowCountChanged(int rows);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void tabLayoutChange() override;

private:
    struct RowLayout {
        QList<QRect> rects;
        int rows = 0;
    };

    bool Wraps() const;
    int RowHeight() const;
    RowLayout LayoutRows(int width) const;
    void CheckRowCount();
    void SetHover(int index);

    bool m_bMultiRow = false;
    int m_nRows = 0;
    int m_nHover = -1;
};
