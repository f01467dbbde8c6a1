// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/gui/AboutDlg.h"

#include "ui_AboutDlg.h"

#include <QApplication>
#include <QStyle>

CAboutDlg::CAboutDlg(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CAboutDlg>())
{
    m_ui->setupUi(this);
    // The program's own icon once one is installed; until then the style's information icon.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this);
    const int size = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this);
    m_ui->iconLabel->setPixmap(icon.pixmap(size));
    connect(m_ui->okButton, &QPushButton::clicked, this, &CAboutDlg::accept);
}

CAboutDlg::~CAboutDlg() = default;
