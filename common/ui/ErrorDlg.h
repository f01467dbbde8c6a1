// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class CErrorDlg;
}

// The question asked when a file operation fails. One layout serves the specific questions
// (Yes, Yes to All, No, Cancel) and, in error mode, the general error (Skip, Skip to All,
// Retry, Cancel). The caller fills the fields, then runs it modally; the result is IDYES,
// ID_TOALL, IDNO or IDCANCEL (also from Esc and the close box).
class CErrorDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CErrorDlg(QWidget *parent = nullptr);
    ~CErrorDlg() override;

    void reject() override;

    QString m_strCaption;
    QString m_strFileName;
    QString m_strMessage;
    bool m_bErrorMode = false;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void InitDialog();

    std::unique_ptr<Ui::CErrorDlg> m_ui;
};
