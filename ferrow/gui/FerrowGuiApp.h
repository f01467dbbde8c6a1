// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ferrow/app/RunQueue.h"
#include "ferrow/app/ScheduleCheck.h"
#include "ferrow/app/StartPath.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CFwCommandLineInfo;
class CFerrowDlg;
class CInstanceServer;
class CSettingsProfileStore;
class CTrayIcon;
class QTimer;
class QWidget;

// The program's icon, from the same .svg that is installed for the desktop; it is the window icon,
// the notification icon and the About box's picture. Drawing it needs Qt's SVG icon plugin.
QIcon AppIcon();

// The copy tool with its main window. Needs a QApplication.
class CFerrowGuiApp
{
public:
    // Names the application "Ferrow" for the captions of its message boxes.
    CFerrowGuiApp();
    ~CFerrowGuiApp();

    // arguments: everything after the program name. Returns the exit status.
    int Run(const QStringList &arguments);

private:
    int RunBatch(const CFwCommandLineInfo &commandLine);
    int RunMainWindow(bool startMinimized);
    // Owns the instance channel unless another copy tool already does.
    void ListenForSecondStarts();
    void SetUpTray();
    void ShowMainWindow();
    // Tray, second start and schedule: starts request now, or once the open run has ended.
    void RequestRun(int request);
    void StartWaitingRuns();
    void RunBackupSet();
    void RunTraySheet(int index);
    bool IsRunWindowOpen() const;
    void OnScheduleTick();
    void OnOptions();

    std::unique_ptr<CSettingsProfileStore> m_pStore;
    std::unique_ptr<CFerrowDlg> m_pDlg;
    std::unique_ptr<CInstanceServer> m_pServer;
    std::unique_ptr<CTrayIcon> m_pTray;
    std::unique_ptr<QTimer> m_pTimer;
    SScheduleState m_schedule;
    CRunQueue m_runQueue;
    int m_nRunsOpen = 0; // run windows started here that have not closed yet
};
