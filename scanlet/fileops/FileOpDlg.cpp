// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/fileops/FileOpDlg.h"

#include "common/PrintfText.h"
#include "common/ProgressEstimate.h"
#include "scanlet/fileops/SlFileOpProgress.h"
#include "scanlet/fileops/SlFileOpStrings.h"
#include "ui_FileOpDlg.h"

#include <QCloseEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Sizes from 2^41 bytes on are left without a time, as the kilobyte arithmetic was designed for.
constexpr quint64 REMAINING_LIMIT = quint64(1) << 41;

} // namespace

// Both timers start at once, but the window stays hidden until the first OnSecond tick shows it.
CFileOpDlg::CFileOpDlg(std::shared_ptr<FileOpProgress> progress, bool compare, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::CFileOpDlg>())
    , m_pProgress(std::move(progress))
{
    m_ui->setupUi(this);
    setModal(false);
    // Closing never deletes the window: closeEvent ignores the close, and the owner destroys the
    // dialog.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_ui->other->setVisible(compare);
    // The bar runs from 0 to 256, and the worker's position is set on it as is.
    m_ui->progress->setRange(0, 256);
    m_ui->progress->hide();
    // Cancel goes to the reject override, which only sets the flag; QDialog's reject, which would
    // hide the window, is not called.
    connect(m_ui->cancel, &QPushButton::clicked, this, &CFileOpDlg::reject);

    m_pRefresh = new QTimer(this);
    m_pRefresh->setInterval(100);
    connect(m_pRefresh, &QTimer::timeout, this, &CFileOpDlg::Refresh);
    m_pRefresh->start();
    m_pSecond = new QTimer(this);
    m_pSecond->setInterval(1000);
    // Shown after the first second, not before: a coarse timer may fire 5% early.
    m_pSecond->setTimerType(Qt::PreciseTimer);
    connect(m_pSecond, &QTimer::timeout, this, &CFileOpDlg::OnSecond);
    m_pSecond->start();
}

CFileOpDlg::~CFileOpDlg() = default;

bool CFileOpDlg::IsCanceled() const
{
    return m_pProgress->nCancel.load() != 0;
}

void CFileOpDlg::reject()
{
    // Only the flag: the worker stops between blocks and the owner closes the window.
    m_pProgress->nCancel.store(1);
}

void CFileOpDlg::closeEvent(QCloseEvent *event)
{
    reject();
    // Ignoring the event keeps the window open until the owner destroys it.
    event->ignore();
}

void CFileOpDlg::Refresh()
{
    const FileOpProgress::Texts texts = m_pProgress->TakeTexts();
    if (windowTitle() != texts.strCaption)
        setWindowTitle(texts.strCaption);
    const bool counting = m_pProgress->bCounting.load();
    m_ui->folders->setText(texts.strFolders);
    // While the total is being counted, the file line shows the counting text and the bar stays
    // hidden.
    m_ui->file->setText(counting ? LoadSlFileOpString(IDS_SL_CALC_TOTAL) : texts.strFile);
    m_ui->other->setText(texts.strOther);
    const bool bar = m_pProgress->bShowBar.load() && !counting;
    // isVisibleTo compares the bar's own state even while the dialog itself is still hidden, so
    // setVisible runs only on a change.
    if (m_ui->progress->isVisibleTo(this) != bar)
        m_ui->progress->setVisible(bar);
    const int position = m_pProgress->nPosition.load();
    // The last position is cached so that setValue runs only when the worker's position has moved.
    if (position != m_nLastPosition) {
        m_nLastPosition = position;
        m_ui->progress->setValue(position);
    }
    if (!counting && m_pProgress->bFilesShown.load()) {
        const quint32 total = m_pProgress->nFilesTotal.load();
        const quint32 done = m_pProgress->nFilesDone.load();
        // A total of 0 shows only the done count: "7" instead of "7/12".
        m_ui->count->setText(total ? FormatPrintf(u"%d/%d"_s, {QString::number(done), QString::number(total)})
                                   : FormatPrintf(u"%d"_s, {QString::number(done)}));
    }
}

void CFileOpDlg::OnSecond()
{
    if (!isVisible())
        show();
    Refresh();
    if (m_pProgress->bCounting.load())
        return;
    const quint64 total = m_pProgress->nTotal.load();
    const quint64 done = m_pProgress->nDone.load();
    qint64 start = m_pProgress->nStartTick.load();
    // A negative start tick is taken as no start yet; sizes at the limit get no time estimate.
    if (start < 0 || total >= REMAINING_LIMIT || done >= REMAINING_LIMIT)
        return;
    const qint64 now = FileOpProgress::NowMs();
    // If the clock reads earlier than the stored start, the start is moved to now, so elapsed time
    // is never negative and the estimate begins again.
    if (now < start) {
        m_pProgress->nStartTick.store(now);
        start = now;
    }
    const QString text = RemainingTimeText(LoadSlFileOpString(IDS_SL_REMAINING), now - start, total, done);
    // An empty text leaves the previous estimate on screen.
    if (!text.isEmpty())
        m_ui->remaining->setText(text);
}
