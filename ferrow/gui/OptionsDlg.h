// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QtGlobal>
#include <functional>
#include <memory>

class CFwInfoCtrl;
class CFwSettings;
class QLineEdit;

namespace Ui {
class COptionsDlg;
}

// Edits the program-wide settings. OK stores all values at once and marks the settings dirty;
// a refused field keeps the dialog open with nothing stored.
class COptionsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit COptionsDlg(CFwSettings &settings, QWidget *parent = nullptr);
    ~COptionsDlg() override;

    void accept() override;

    // Runs the export/import question; true when it ended with a save or a load. The options
    // dialog then ends as cancelled, so its own edits do not overwrite what was loaded.
    std::function<bool()> m_fnMoveSettings;
    // TabMulti changed on OK: the caller lays out the tabs again.
    bool m_bTabStyleChanged = false;

private:
    void UpdateEnabled();
    bool ReadNumber(QLineEdit *edit, quint32 low, quint32 high, quint32 &value);
    void OnOpenLog();
    void OnMoveSettings();

    CFwSettings &m_settings;
    std::unique_ptr<Ui::COptionsDlg> m_ui;
};

// The export/import question box: save to or load from the export file, then the outcome's
// message. True after a save or a load (also a failed one), false when cancelled.
bool RunSettingsTransferBox(QWidget *parent, CFwSettings &settings, CFwInfoCtrl &sheets,
                            const std::function<void()> &reInit);
