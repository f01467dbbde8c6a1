// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/gui/LabelDlg.h"

#include "ferrow/engine/FwStrings.h"
#include "ui_LabelDlg.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QShowEvent>
#include <algorithm>

CLabelDlg::CLabelDlg(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CLabelDlg>())
{
    m_ui->setupUi(this);
    connect(m_ui->okButton, &QPushButton::clicked, this, &CLabelDlg::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CLabelDlg::reject);
}

CLabelDlg::~CLabelDlg() = default;

void CLabelDlg::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        InitDialog();
    QDialog::showEvent(event);
}

void CLabelDlg::InitDialog()
{
    if (!m_strCaption.isEmpty())
        setWindowTitle(m_strCaption);
    // Typing stops at the limit, but a longer label handed in (an imported sheet) is shown whole
    // rather than cut silently; OK then asks the user to shorten it.
    m_ui->labelEdit->setMaxLength(std::max<int>(MAX_LABEL, m_strLabel.size()));
    m_ui->labelEdit->setText(m_strLabel);
    m_ui->labelEdit->selectAll();
    m_ui->labelEdit->setFocus();
}

void CLabelDlg::accept()
{
    const QString text = m_ui->labelEdit->text();
    if (text.size() > MAX_LABEL) {
        QMessageBox::warning(this, QGuiApplication::applicationDisplayName(),
                             LoadFwString(IDS_MAX_CHARS).arg(MAX_LABEL));
        m_ui->labelEdit->setFocus();
        return;
    }
    m_strLabel = text;
    QDialog::accept();
}
