// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/fileops/SlDragSession.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>

class IListFeatureHost;
class QAbstractItemView;
class QDragMoveEvent;
class QDropEvent;
class QEvent;
class QWidget;

// The list as drag source and drop target: the view hands it its viewports' events. A drop
// starts the view's file operation. Owned by the view; runs on the UI thread.
class CSlListDragDrop : public QObject
{
    Q_OBJECT
public:
    explicit CSlListDragDrop(IListFeatureHost &host);
    ~CSlListDragDrop() override;

    // True when event on watched (a viewport of the view) was a drag-and-drop event taken here.
    bool Filter(QObject *watched, QEvent *event);
    // The folder row highlighted as the drop target; -1 none.
    int DropRow() const { return m_nDropRow; }

private:
    QAbstractItemView *ViewOfViewport(QObject *watched) const;
    void StartFileDrag(QAbstractItemView *view);
    // The drop's target folder at pos (a folder item, else the shown folder) and its effect;
    // refusal: Qt::IgnoreAction with the reason in refusal.
    Qt::DropAction DropEffectAt(QAbstractItemView *view, const QPointF &pos, Qt::KeyboardModifiers modifiers,
                                Qt::DropActions possible, QString &target, QString &refusal);
    void OnDragMove(QAbstractItemView *view, QDragMoveEvent *event);
    void OnDrop(QAbstractItemView *view, QDropEvent *event);
    void SetDropRow(QAbstractItemView *view, int row);

    IListFeatureHost &m_view;
    CSlDragSession m_drag{DROP_ON_LIST};  // the drag over the view
    QPoint m_pressPos{-1, -1};            // left button press on an item; (-1,-1) none
    int m_nDropRow = -1;
    QWidget *m_pDropHighlight = nullptr;  // a child of the viewport it is shown on
};
