// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <memory>

struct FileOpProgress;
class QTimer;
namespace Ui { class CFileOpDlg; }

// The modeless progress window of a browser file operation. Hidden until its first second has
// passed, so short operations never show it; then it follows the worker's progress record on a
// short timer. Cancel, Esc and closing only set the cancel flag: the window stays until its
// owner destroys it when the operation has ended. Runs on the user-interface thread.
class CFileOpDlg : public QDialog
{
    Q_OBJECT
public:
    CFileOpDlg(std::shared_ptr<FileOpProgress> progress, bool compare, QWidget *parent = nullptr);
    ~CFileOpDlg() override;

    bool IsCanceled() const;
    // The record the worker publishes (for probes that watch the phases).
    const FileOpProgress &Progress() const { return *m_pProgress; }
    // Shows the record's state now (the timer does so every 100 ms).
    void Refresh();

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void OnSecond();

    std::unique_ptr<Ui::CFileOpDlg> m_ui;
    std::shared_ptr<FileOpProgress> m_pProgress;
    QTimer *m_pRefresh = nullptr;
    QTimer *m_pSecond = nullptr;
    int m_nLastPosition = -1;
};
