// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class CAboutDlg;
}

// The About box of either program: its icon, name and version, OK.
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    CAboutDlg(const QString &caption, const QString &text, QWidget *parent = nullptr);
    ~CAboutDlg() override;

private:
    std::unique_ptr<Ui::CAboutDlg> m_ui;
};
