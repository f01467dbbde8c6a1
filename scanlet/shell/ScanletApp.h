// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/shell/BrowserSettings.h"

#include <QStringList>
#include <memory>

class CGuiPromptHandler;
class CInstanceServer;
class CMainFrame;
class CSettingsProfileStore;

// The browser's start and end: settings in, command line, the frame, settings out. In pick mode
// (-id: 1 or 2) "OK" hands the current folder to the running copy tool and closes.
class CScanletApp
{
public:
    CScanletApp();
    ~CScanletApp();

    // args without the program name. False: the program ends (the reason was shown).
    bool InitInstance(const QStringList &args);
    // Saves the settings; returns exitCode.
    int ExitInstance(int exitCode);

    BrowserSettings &Settings() { return m_settings; }
    CMainFrame *Frame() const { return m_pFrame.get(); }

    // Per-user name of the local socket the stand-alone browser listens on; tests override it
    // with SCANLET_INSTANCE_NAME.
    static QString InstanceName();
    // The browser's prompts, as the program installs them.
    static std::unique_ptr<CGuiPromptHandler> MakePromptHandler();

private:
    bool DetectFirstInstance();
    void SaveAllModified();

    BrowserSettings m_settings;
    BrowserSettings m_stored; // what the store held at start or the last save
    std::unique_ptr<CSettingsProfileStore> m_pStore;
    std::unique_ptr<CInstanceServer> m_pServer;
    std::unique_ptr<CMainFrame> m_pFrame;
    std::unique_ptr<CGuiPromptHandler> m_pPrompt; // file operations ask through it
};
