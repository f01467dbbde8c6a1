// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/WorkerMailbox.h"
#include "scanlet/fileops/SlTrashFolder.h"

#include <QList>
#include <QWidget>

class CSlFileOpJob;
class QTreeWidget;

// The Trash: the items of every trash of this user with their name, original place, deletion
// date and size, listed on a worker; Restore puts the selected ones back (never over an
// existing item: the user is asked for another name), Delete for good and Empty Trash remove
// them after a question. Everything here runs on the user-interface thread.
class CSlTrashView : public QWidget
{
    Q_OBJECT

public:
    explicit CSlTrashView(QWidget *parent = nullptr);
    ~CSlTrashView() override;

    // Lists the trashes again.
    void Refresh();
    void RestoreSelected();
    void DeleteSelected();                // for good, after the question
    void EmptyTrash();                    // every item, after the question
    bool HasSelection() const;
    bool IsEmpty() const { return m_items.isEmpty(); }
    bool IsBusy() const;
    QTreeWidget *ItemView() const { return m_pList; }

Q_SIGNALS:
    // A listing was shown.
    void Listed();
    // Items came back into these folders.
    void FoldersChanged(const QStringList &folders);

private:
    void OnListed(const QList<TrashItem> &items);
    void ShowMenuAt(const QPoint &pos);
    QList<TrashItem> SelectedItems() const;
    void DeleteForGood(const QList<TrashItem> &items, const QString &question);
    void OnDeleted();

    QTreeWidget *m_pList = nullptr;
    CSlFileOpJob *m_pJob = nullptr;
    CWorkerMailbox m_mailbox{this};
    QList<TrashItem> m_items;             // as listed, in the rows' order
    QList<TrashItem> m_deleting;          // what the running Delete for good removes
};
