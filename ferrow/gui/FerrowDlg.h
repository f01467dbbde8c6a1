// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ferrow/engine/FwInfoCtrl.h"
#include "ferrow/engine/RunWindow.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class CProfileStore;
class QAbstractButton;
class QCheckBox;

namespace Ui {
class CFerrowDlg;
}

// The copy tool's main window: the sheets as tabs, the active sheet's fields, the runs. It owns
// the sheets; the store given by the caller must outlive it.
class CFerrowDlg : public QDialog, public CFwInfoCtrl
{
    Q_OBJECT

public:
    explicit CFerrowDlg(CProfileStore &store, QWidget *parent = nullptr);
    ~CFerrowDlg() override;

    // Starts one run. pSheet null: the active sheet with the fields as they stand now.
    void RunSheet(RunMode mode, CFwInfo *pSheet = nullptr);
    // Every sheet after the first that carries the Backup mark, in order, as Batch runs.
    void RunBackupSet();

    void StoreSheet();
    void LoadSheet();
    void RebuildTabs(bool markDirty);
    void UpdateSheetButtons();
    void UpdateBackupButton();
    void ApplyTabStyle();
    // After the sheets or the settings were replaced (start-up, import).
    void ReInit();

    // The notification menu's quit: saves as a close does and ends the dialog, shown or hidden.
    void Exit();
    // OnTray is set and the desktop has a notification area: a close hides the dialog there.
    // Without an area the hidden dialog could only come back through a second start.
    bool HidesToTray() const;

    // The close path ends the dialog even with OnTray set.
    bool m_bExitRequested = false;
    // Whether the desktop shows notification icons; tests replace it.
    std::function<bool()> m_fnTrayAvailable;

public Q_SLOTS:
    // The browser handed back a folder through Settings/Folder; id 2 is the target.
    void OnFolderPicked(int id);
    // Esc: stores and saves like "&Close" instead of dropping the edits.
    void reject() override;

Q_SIGNALS:
    // The close request saved everything and OnTray asks to keep running in the notification
    // area; the dialog has hidden itself.
    void closeToTrayRequested();
    // "&Options": the options dialog belongs to the application; it calls ApplyTabStyle after a
    // change of TabMulti.
    void optionsRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void ConnectControls();
    void SelectSheet(int index);
    void UpdateOperationStates();
    void UpdateMaskAndSizeStates();
    void UpdateModifiedAfterState();
    void OnAdd();
    void OnDelete();
    void OnRename();
    void OnMove(int step);
    void OnBackup();
    void OnDate();
    void OnSize();
    void OnBrowse(int id);
    // Saves sheets and settings; false when the dialog withdrew instead of ending.
    bool OnCloseRequest();
    void ShowAbout();

    std::unique_ptr<Ui::CFerrowDlg> m_ui;
    CProfileStore &m_store;
    bool m_bRebuilding = false;
};
