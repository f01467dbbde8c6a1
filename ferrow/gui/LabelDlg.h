// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class CLabelDlg;
}

// Asks for a sheet's label, for "Add" and "Rename". The caller fills the members, runs the
// dialog and on Accepted reads m_strLabel, which may be empty.
class CLabelDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MAX_LABEL = 32;

    explicit CLabelDlg(QWidget *parent = nullptr);
    ~CLabelDlg() override;

    void accept() override;

    QString m_strLabel;
    QString m_strCaption; // replaces "Add Sheet" when not empty

protected:
    void showEvent(QShowEvent *event) override;

private:
    void InitDialog();

    std::unique_ptr<Ui::CLabelDlg> m_ui;
};
