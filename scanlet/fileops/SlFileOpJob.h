// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/fileops/SlFileOp.h"

#include <QObject>
#include <QStringList>

// A pane's file operations on the process's one request: fills it, starts it, and turns its end
// into finished. The progress dialog belongs to the window of the job's parent widget and closes
// when the operation has ended.
class CSlFileOpJob : public QObject
{
    Q_OBJECT

public:
    explicit CSlFileOpJob(QObject *parent) : QObject(parent) {}

    // From a successful start until finished has been emitted.
    bool IsBusy() const { return m_bBusy; }
    // Moves, copies or deletes paths (into target; empty for a delete). A delete with a cluster
    // size counts the allocated bytes it frees; confirmedKinds holds the attribute word each path
    // had when the user agreed, so a delete removes only what was confirmed. False, with nothing
    // started, while any operation runs or without paths.
    bool Start(int operation, const QStringList &paths, const QString &target, quint32 clusterSize = 0,
               const QHash<QString, quint32> &confirmedKinds = {});
    // Compares every pair's candidate with its survivor in folder (see FindDataPair).
    bool StartCompare(const QString &folder, std::vector<FindDataPair> pairs);

Q_SIGNALS:
    // The operation ended; the request's results stay readable until the next one is filled.
    void finished(int operation, bool anyDone, bool canceled);

protected:
    bool event(QEvent *event) override;

private:
    bool Launch(quint32 clusterSize);

    bool m_bBusy = false;
};
