// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QtGlobal>
#include <memory>

namespace Ui {
class CSizeDialog;
}

// Sets a sheet's size filter: a comparison, a unit and a value.
class CSizeDialog : public QDialog
{
    Q_OBJECT

public:
    enum { CMP_LARGER, CMP_EQUAL, CMP_SMALLER };
    enum { UNIT_BYTES, UNIT_KB, UNIT_MB };

    explicit CSizeDialog(QWidget *parent = nullptr);
    ~CSizeDialog() override;

    // Splits a sheet's BySizeMode (unit * 16 + comparison) and takes BySize as the value.
    void SetSizeFilter(quint32 bySizeMode, quint32 bySize);
    // The BySizeMode to store after OK; the BySize to store is m_nValue.
    quint32 GetSizeMode() const;

    void accept() override;

    int m_nComparison = -1;
    int m_nUnit = -1;
    quint32 m_nValue = 0;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void InitDialog();

    std::unique_ptr<Ui::CSizeDialog> m_ui;
};
