// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ferrow/engine/RunWindowBase.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QMutex>
#include <QString>
#include <memory>

class QThread;
class QTimer;

namespace Ui {
class CLogDlg;
}

// The window of one run: status lines, progress, remaining time and the log. It owns the run:
// showing it starts a worker thread that executes RunDriver on it. The worker's calls take
// effect on the user-interface thread before they return, except the per-file ones (log lines,
// status lines, progress): those are kept as the latest values and shown by a short timer, so a
// run of many small files never waits for painting.
class CLogDlg : public QDialog, public CRunWindowBase
{
    Q_OBJECT

public:
    // external: the run was started for a given sheet, not from the main dialog's fields.
    CLogDlg(QWidget *parent, CFwInfo &sheet, RunMode mode, bool external);
    // Waits for the worker, which may still be tearing down its runner.
    ~CLogDlg() override;

    // Runs sheet in a modal window; returns the dialog's result once the window has closed.
    static int RunSheet(QWidget *parent, CFwInfo &sheet, RunMode mode, bool external);

    void SetItemText(const QString &text) override;
    void SetFolderText(const QString &first, const QString &second) override;
    void SetProgress(quint64 totalBytes, quint64 doneBytes, quint32 fileCount, quint32 fileIndex) override;
    void SetCalculating(bool on) override;
    void ShowLog(bool show) override;
    bool IsMainWindowVisible() const override;
    void Beep(bool canceled) override;

    void BeginProgress(bool showBar) override;
    void EndProgress() override;
    void SetFinished() override;
    void RequestClose() override;

    bool IsFinished() const { return m_bFinished; }
    bool IsWorkerRunning() const;

public Q_SLOTS:
    // Esc, Enter and Cancel: closes a finished run, otherwise only asks the runner to stop.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void OnLineAppended(const QString &line) override;
    void OnLogCleared() override;

private:
    // Runs f on the user-interface thread and returns when it has run.
    template <typename F>
    void OnUiThread(F &&f) const;
    void InitDialog();
    void StartWorker();
    void OnHideToggled(bool checked);
    void OnWorkerStopped();
    // Shows the log lines and status values the worker left since the last call.
    void FlushPending();
    void ApplyStatus();
    void UpdateRemainingTime();

    std::unique_ptr<Ui::CLogDlg> m_ui;
    bool m_bExternal = false;
    int m_nFullHeight = 0;
    // User-interface thread only.
    bool m_bFinished = false;
    bool m_bCloseWhenStopped = false;
    int m_nLastPos = -1;
    QElapsedTimer m_startTick;
    QTimer *m_pRemainingTimer = nullptr;
    QTimer *m_pLogTimer = nullptr;
    QThread *m_pWorker = nullptr;

    // Status values the worker set and the window has not shown yet; the latest of each counts.
    struct SPendingStatus {
        QString strFolder;
        QString strItem;
        int nPos = -1;
        quint32 nFileCount = 0;
        quint32 nFileIndex = 0;
        bool bFolder = false;
        bool bItem = false;
        bool bProgress = false;
    };

    // Guards the two pending records below.
    QMutex m_pendingLock;
    // Lines appended by the worker and not yet shown, "\n"-separated.
    QString m_strPending;
    SPendingStatus m_status;
};
