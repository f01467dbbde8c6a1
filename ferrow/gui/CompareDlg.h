// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <memory>

class CFwSettings;

namespace Ui {
class CCompareDlg;
}

// Chooses which differences a Compare listing reports. OK writes the Compare setting of the
// given record and marks it dirty; Cancel leaves the record alone.
class CCompareDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CCompareDlg(CFwSettings &settings, QWidget *parent = nullptr);
    ~CCompareDlg() override;

    void accept() override;

private:
    CFwSettings &m_settings;
    std::unique_ptr<Ui::CCompareDlg> m_ui;
};
