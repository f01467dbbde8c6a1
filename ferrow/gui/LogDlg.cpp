// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/gui/LogDlg.h"

#include "common/ProgressEstimate.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/FwStrings.h"
#include "ferrow/engine/RunDriver.h"
#include "ui_LogDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int REMAINING_PERIOD_MS = 1000;
// Short enough to look live, long enough that a flood of lines costs one paint per period.
constexpr int LOG_FLUSH_PERIOD_MS = 50;

} // namespace

// The sheet and mode must be set before InitDialog, which reads m_nRunMode; external is kept so
// that OnHideToggled never shows the parent again.
CLogDlg::CLogDlg(QWidget *parent, CFwInfo &sheet, RunMode mode, bool external)
    : QDialog(parent), m_ui(std::make_unique<Ui::CLogDlg>()), m_bExternal(external)
{
    m_pInfo = &sheet;
    m_nRunMode = mode;
    m_ui->setupUi(this);
    InitDialog();
}

// The worker's lambda works on *this, so the dialog waits for RunDriver to return before its
// members go away.
CLogDlg::~CLogDlg()
{
    if (m_pWorker)
        m_pWorker->wait();
}

int CLogDlg::RunSheet(QWidget *parent, CFwInfo &sheet, RunMode mode, bool external)
{
    CLogDlg dialog(parent, sheet, mode, external);
    return dialog.exec();
}

// The full height is taken before ShowLog can shrink the window. m_bLogOpen starts true so that
// ShowLog(false) really collapses the log, while a Listing keeps it open.
void CLogDlg::InitDialog()
{
    m_nFullHeight = height();
    m_bLogOpen = true;
    ShowLog(m_nRunMode == Listing);
    setWindowTitle(RunTitle());
    m_ui->progressBar->setRange(0, PROGRESS_RANGE);
    // A listing shows no progress at all.
    m_ui->progressBar->setVisible(m_nRunMode != Listing);
    m_bFinished = false;
    m_nCancel = 0;

    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CLogDlg::reject);
    connect(m_ui->logButton, &QPushButton::clicked, this, [this] { ShowLog(!m_bLogOpen); });

    m_pRemainingTimer = new QTimer(this);
    m_pRemainingTimer->setInterval(REMAINING_PERIOD_MS);
    connect(m_pRemainingTimer, &QTimer::timeout, this, &CLogDlg::UpdateRemainingTime);
    m_pRemainingTimer->start();

    m_pLogTimer = new QTimer(this);
    m_pLogTimer->setInterval(LOG_FLUSH_PERIOD_MS);
    connect(m_pLogTimer, &QTimer::timeout, this, &CLogDlg::FlushPending);
    m_pLogTimer->start();

    // The box is checked before the signal is connected, so the explicit call below applies a
    // stored "hide" once.
    m_ui->hideCheck->setChecked(FwSettings().m_nHideDlg != 0);
    connect(m_ui->hideCheck, &QCheckBox::toggled, this, &CLogDlg::OnHideToggled);
    if (m_ui->hideCheck->isChecked())
        OnHideToggled(true);
}

// The worker starts on the first show only, so the driver never calls into a window that is not on
// screen, and a later show starts no second run.
void CLogDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_pWorker)
        StartWorker();
}

void CLogDlg::StartWorker()
{
    // RunDriver gets the dialog itself as its callback interface. The thread object is parented to
    // the dialog, and the destructor's wait runs before it is deleted.
    m_pWorker = QThread::create([this] { RunDriver(*this); });
    m_pWorker->setParent(this);
    connect(m_pWorker, &QThread::finished, this, &CLogDlg::OnWorkerStopped);
    m_pWorker->start(QThread::NormalPriority);
}

bool CLogDlg::IsWorkerRunning() const
{
    return m_pWorker && !m_pWorker->isFinished();
}

// The last lines and status the worker queued after the final timer tick are shown here.
void CLogDlg::OnWorkerStopped()
{
    FlushPending();
    if (m_bCloseWhenStopped)
        done(QDialog::Rejected);
}

// Cancel and Esc only raise m_nCancel while the run goes on; the driver reads it. Once finished,
// the button reads "Close" and closes.
void CLogDlg::reject()
{
    if (m_bFinished || !IsWorkerRunning())
        QDialog::reject();
    else
        m_nCancel = 1;
}

void CLogDlg::closeEvent(QCloseEvent *event)
{
    // The window must outlive the worker: a close during the run stops the run first.
    if (IsWorkerRunning() && !m_bFinished) {
        // m_bCloseWhenStopped lets OnWorkerStopped end the dialog once the worker has returned.
        m_nCancel = 1;
        m_bCloseWhenStopped = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The choice is stored in the settings and marked dirty. An external run keeps the parent hidden
// even when the box is cleared.
void CLogDlg::OnHideToggled(bool checked)
{
    FwSettings().m_nHideDlg = checked ? 1 : 0;
    FwSettings().m_bDirty = true;
    if (QWidget *parent = parentWidget())
        parent->setVisible(!(checked || m_bExternal));
}

// On the dialog's thread f runs at once; from the worker the call blocks until the UI thread has
// run it, so results written through references are ready on return.
template <typename F>
void CLogDlg::OnUiThread(F &&f) const
{
    if (QThread::currentThread() == thread())
        f();
    else
        QMetaObject::invokeMethod(const_cast<CLogDlg *>(this), std::forward<F>(f), Qt::BlockingQueuedConnection);
}

void CLogDlg::SetItemText(const QString &text)
{
    // While sizes are being calculated, item, folder and progress updates are dropped.
    if (m_bCalculating)
        return;
    {
        QMutexLocker lock(&m_pendingLock);
        m_status.strItem = text;
        m_status.bItem = true;
    }
    // From the worker the change only waits in m_status; the log timer applies it within
    // LOG_FLUSH_PERIOD_MS.
    if (QThread::currentThread() == thread())
        ApplyStatus();
}

void CLogDlg::SetFolderText(const QString &first, const QString &second)
{
    if (m_bCalculating)
        return;
    {
        QMutexLocker lock(&m_pendingLock);
        // For example, "A" and "B" give "A", the arrow, then "B", and an empty second gives just
        // "A". The item line is cleared so an old file name does not stay under a new folder.
        m_status.strFolder = second.isEmpty() ? first : first + Arrow() + second;
        m_status.bFolder = true;
        m_status.strItem.clear();
        m_status.bItem = true;
    }
    if (QThread::currentThread() == thread())
        ApplyStatus();
}

void CLogDlg::SetProgress(quint64 totalBytes, quint64 doneBytes, quint32 fileCount, quint32 fileIndex)
{
    if (m_bCalculating)
        return;
    {
        QMutexLocker lock(&m_pendingLock);
        m_status.nPos = ProgressPosition(totalBytes, doneBytes);
        m_status.nFileCount = fileCount;
        m_status.nFileIndex = fileIndex;
        m_status.bProgress = true;
    }
    if (QThread::currentThread() == thread())
        ApplyStatus();
}

void CLogDlg::ApplyStatus()
{
    SPendingStatus status;
    {
        QMutexLocker lock(&m_pendingLock);
        // The pending state is taken and reset under the lock, so each change is applied once, and
        // the labels are set outside it.
        status = std::exchange(m_status, SPendingStatus());
    }
    // The folder line first: it clears the item line, which a later item text then fills.
    if (status.bFolder)
        m_ui->folderLabel->setText(status.strFolder);
    if (status.bItem)
        m_ui->itemLabel->setText(status.strItem);
    if (!status.bProgress)
        return;
    if (status.nPos != m_nLastPos) {
        m_nLastPos = status.nPos;
        m_ui->progressBar->setValue(status.nPos);
    }
    // A count of 120 at index 7 shows "7/120"; a count of 0 shows just "7".
    m_ui->counterLabel->setText(status.nFileCount != 0
                                    ? u"%1/%2"_s.arg(status.nFileIndex).arg(status.nFileCount)
                                    : QString::number(status.nFileIndex));
}

void CLogDlg::SetCalculating(bool on)
{
    m_bCalculating = on;
    if (!on)
        return;
    // What was pending is applied first, so the calculating text is not overwritten by an older
    // item.
    OnUiThread([this] {
        ApplyStatus();
        m_ui->itemLabel->setText(LoadFwString(IDS_CALCULATING));
        m_ui->progressBar->hide();
    });
}

void CLogDlg::ShowLog(bool show)
{
    OnUiThread([this, show] {
        if (show == m_bLogOpen)
            return;
        m_bLogOpen = show;
        if (show) {
            m_ui->logEdit->show();
            resize(width(), m_nFullHeight);
            return;
        }
        // The layout is settled so the log's top is current before it is hidden.
        layout()->activate();
        const int logTop = m_ui->logEdit->geometry().top();
        m_ui->logEdit->hide();
        // The layout's minimum must drop before the window can shrink.
        layout()->activate();
        // The window ends where the log began; showing the log again restores m_nFullHeight.
        resize(width(), logTop);
    });
}

bool CLogDlg::IsMainWindowVisible() const
{
    bool visible = false;
    // The blocking call makes visible valid once OnUiThread returns.
    OnUiThread([this, &visible] { visible = parentWidget() && parentWidget()->isVisible(); });
    return visible;
}

void CLogDlg::Beep(bool canceled)
{
    Q_UNUSED(canceled);
    OnUiThread([] { QApplication::beep(); });
}

void CLogDlg::BeginProgress(bool showBar)
{
    OnUiThread([this, showBar] {
        ApplyStatus();
        m_ui->progressBar->setVisible(showBar);
        // The clock for the remaining-time estimate starts here; the byte counts are reset on the
        // caller's thread.
        m_startTick.start();
    });
    m_nTotalBytes = 0;
    m_nDoneBytes = 0;
}

void CLogDlg::EndProgress()
{
    OnUiThread([this] {
        FlushPending();
        m_pRemainingTimer->stop();
        m_ui->progressBar->hide();
        m_ui->remainingLabel->hide();
    });
}

void CLogDlg::SetFinished()
{
    OnUiThread([this] {
        FlushPending();
        // After this, reject and closeEvent close the window instead of cancelling.
        m_bFinished = true;
        m_ui->cancelButton->setText(LoadFwString(IDS_CLOSE));
    });
}

void CLogDlg::RequestClose()
{
    // Queued, not blocking: the caller returns at once and done runs later on the UI thread.
    QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
}

void CLogDlg::OnLineAppended(const QString &line)
{
    QMutexLocker lock(&m_pendingLock);
    // Lines are joined with newlines, so "a" and "b" become "a\nb" and one append per flush.
    if (!m_strPending.isEmpty())
        m_strPending += u'\n';
    m_strPending += line;
}

void CLogDlg::OnLogCleared()
{
    OnUiThread([this] {
        {
            QMutexLocker lock(&m_pendingLock);
            // Lines still pending would otherwise reappear after the clear.
            m_strPending.clear();
        }
        m_ui->logEdit->clear();
    });
}

void CLogDlg::FlushPending()
{
    ApplyStatus();
    QString batch;
    {
        QMutexLocker lock(&m_pendingLock);
        // The swap empties the buffer under the lock; the slow append happens outside it.
        batch.swap(m_strPending);
    }
    if (!batch.isEmpty())
        m_ui->logEdit->appendPlainText(batch);
}

void CLogDlg::UpdateRemainingTime()
{
    // Nothing is shown until BeginProgress starts the clock; an empty text keeps the previous
    // label.
    if (m_bCalculating || !m_startTick.isValid())
        return;
    const QString text = RemainingTimeText(LoadFwString(IDS_REMAINING), m_startTick.elapsed(), m_nTotalBytes, m_nDoneBytes);
    if (!text.isEmpty())
        m_ui->remainingLabel->setText(text);
}
