// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/ScanletApp.h"

#include "common/ipc/FolderHandBack.h"
#include "common/ipc/InstanceChannel.h"
#include "common/platform/ProfileStore.h"
#include "common/ui/HelpWindow.h"
#include "scanlet/shell/FolderPick.h"
#include "common/ui/GuiPromptHandler.h"
#include "scanlet/fileops/SlFileOp.h"
#include "scanlet/shell/MainFrame.h"
#include "scanlet/shell/ShellStrings.h"
#include "scanlet/shell/SlCommandLineInfo.h"
#include "scanlet/shell/StartUp.h"

#include <QDir>
#include <QLocalSocket>
#include <QMessageBox>

using namespace Qt::StringLiterals;

CScanletApp::CScanletApp() = default;

CScanletApp::~CScanletApp() = default;

QString CScanletApp::InstanceName()
{
    return UserSocketName(u"scanlet"_s, "SCANLET_INSTANCE_NAME");
}

bool CScanletApp::InitInstance(const QStringList &args)
{
    m_pStore = CSettingsProfileStore::OpenUserStore();
    if (!m_pStore) {
        QMessageBox::critical(nullptr, APP_DISPLAY_NAME, ShellText(STORE_NOT_FILE).arg(GetUserStorePath()));
        return false;
    }
    m_settings.Load(*m_pStore);
    m_stored = m_settings;

    CSlCommandLineInfo info;
    info.Parse(args);
    m_settings.m_strCaption = info.m_strCaption;
    m_settings.m_nId = info.m_nId;
    if (info.m_bRootGiven)
        m_settings.m_strBrowseFolder = info.m_strRoot;
    else if (!info.m_strFolder.isEmpty())
        m_settings.m_strBrowseFolder = StartFolderFromArgument(info.m_strFolder, QDir::currentPath());
    m_settings.m_bFirstInstance = DetectFirstInstance();
    m_settings.LoadPlacement(*m_pStore);
    m_stored.m_nId = m_settings.m_nId;
    m_stored.LoadPlacement(*m_pStore);

    // File operations ask on this thread while their worker waits.
    m_pPrompt = MakePromptHandler();
    InstallPromptHandler(m_pPrompt.get());
    SetFileOpBufferSize(quint32(std::max(m_settings.m_nBufferSize, 1)));
    m_pFrame = std::make_unique<CMainFrame>(m_settings);
    m_pPrompt->SetParentWidget(m_pFrame.get());
    if (m_settings.IsPickMode()) {
        const int nId = m_settings.m_nId;
        m_pFrame->SetPickHandler([this, nId](const QString &strFolder) {
            HandBackFolder(*m_pStore, nId, strFolder, CopyToolInstanceName());
        });
    }
    m_pFrame->SetHelpHandler([this] { ShowHelp(m_pFrame.get(), HELP_PAGE_SCANLET); });
    m_pFrame->InitialUpdate();
    if (m_settings.m_bMaximized)
        m_pFrame->showMaximized();
    else
        m_pFrame->show();
    return true;
}

// The stand-alone browser listens on a per-user socket, so a later start knows whether one runs.
// A pick-mode browser never listens: it must not be taken for the stand-alone one.
bool CScanletApp::DetectFirstInstance()
{
    if (m_settings.IsPickMode()) {
        QLocalSocket socket;
        socket.connectToServer(InstanceName());
        const bool bRunning = socket.waitForConnected(500);
        socket.abort();
        return !bRunning;
    }
    m_pServer = std::make_unique<CInstanceServer>();
    return m_pServer->Listen(InstanceName());
}

std::unique_ptr<CGuiPromptHandler> CScanletApp::MakePromptHandler()
{
    auto prompt = std::make_unique<CGuiPromptHandler>();
    // What the browser asks Yes or No (Delete, Restore, Empty Trash, comparing duplicates) is
    // a question about what to do next.
    prompt->SetYesNoIcon(QMessageBox::Question);
    return prompt;
}

void CScanletApp::SaveAllModified()
{
    if (m_pFrame)
        m_pFrame->CaptureWindowState();
    m_settings.Save(*m_pStore, m_stored);
}

int CScanletApp::ExitInstance(int exitCode)
{
    // A running file operation stops at its next block; it never leaves a half-written file.
    CancelFileOpAndWait();
    if (m_pStore)
        SaveAllModified();
    m_pFrame.reset();
    InstallPromptHandler(nullptr);
    return exitCode;
}
