// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/ErrorDlg.h"

#include "common/PromptHandler.h"
#include "ui_ErrorDlg.h"

#include <QApplication>
#include <QShowEvent>
#include <QStyle>

using namespace Qt::StringLiterals;

CErrorDlg::CErrorDlg(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CErrorDlg>())
{
    m_ui->setupUi(this);
    // The message may take two lines; keep room for them so the buttons do not jump.
    m_ui->messageLabel->setMinimumHeight(2 * m_ui->messageLabel->fontMetrics().lineSpacing());

    connect(m_ui->yesButton, &QPushButton::clicked, this, [this] { done(IDYES); });
    connect(m_ui->toAllButton, &QPushButton::clicked, this, [this] { done(ID_TOALL); });
    connect(m_ui->noButton, &QPushButton::clicked, this, [this] { done(IDNO); });
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CErrorDlg::reject);
}

CErrorDlg::~CErrorDlg() = default;

// Esc and the close box end here too; every way out but the three answers cancels the job.
void CErrorDlg::reject()
{
    done(IDCANCEL);
}

void CErrorDlg::showEvent(QShowEvent *event)
{
    // A spontaneous show is the window manager restoring the window, not a new question.
    if (!event->spontaneous())
        InitDialog();
    QDialog::showEvent(event);
}

void CErrorDlg::InitDialog()
{
    const QStyle::StandardPixmap icon =
        m_bErrorMode ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning;
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_ui->iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(size));

    setWindowTitle(m_strCaption);
    m_ui->fileNameLabel->setText(m_strFileName);
    m_ui->messageLabel->setText(m_strMessage);
    // Both sets of texts are written, so a dialog shown again in the other mode reads right.
    m_ui->yesButton->setText(m_bErrorMode ? tr("&Skip") : tr("&Yes"));
    m_ui->toAllButton->setText(m_bErrorMode ? tr("Skip to &All") : tr("Yes to &All"));
    m_ui->noButton->setText(m_bErrorMode ? tr("&Retry") : tr("&No"));
    QApplication::beep();
}
