// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/AboutDlg.h"

#include "ui_AboutDlg.h"

#include <QApplication>
#include <QStyle>

CAboutDlg::CAboutDlg(const QString &caption, const QString &text, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CAboutDlg>())
{
    m_ui->setupUi(this);
    setWindowTitle(caption);
    m_ui->versionLabel->setText(text);
    // The program's icon; the style's information icon where none is set (a dialog on its own).
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this);
    const int size = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this);
    m_ui->iconLabel->setPixmap(icon.pixmap(size));
    connect(m_ui->okButton, &QPushButton::clicked, this, &CAboutDlg::accept);
    // The title bar shows the caption beside its buttons: the box is at least that wide.
    constexpr int TITLE_BAR_BUTTONS = 120;
    setMinimumWidth(fontMetrics().horizontalAdvance(caption) + TITLE_BAR_BUTTONS);
    adjustSize();
}

CAboutDlg::~CAboutDlg() = default;
