// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/gui/FerrowGuiApp.h"

#include "common/ipc/InstanceChannel.h"
#include "common/platform/ProfileStore.h"
#include "common/ui/GuiPromptHandler.h"
#include "ferrow/app/BatchRun.h"
#include "ferrow/app/BrowserLauncher.h"
#include "ferrow/app/CommandLine.h"
#include "ferrow/app/InstanceCommands.h"
#include "ferrow/app/SettingsTransfer.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/FwStrings.h"
#include "ferrow/gui/FerrowDlg.h"
#include "ferrow/gui/LogDlg.h"
#include "ferrow/gui/OptionsDlg.h"
#include "ferrow/gui/TrayIcon.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

// The icon is built into a static library: its resources need registering by hand, from the
// global namespace.
static void InitIconResource()
{
    Q_INIT_RESOURCE(icons);
}

QIcon AppIcon()
{
    InitIconResource();
    return QIcon(u":/icons/ferrow.svg"_s);
}

CFerrowGuiApp::CFerrowGuiApp()
{
    // The program's name, not the executable's: every message box takes it as its caption.
    // Only the name, not a display name, which Qt would append to every other window's title.
    QCoreApplication::setApplicationName(LoadFwString(IDS_APP_NAME));
}

CFerrowGuiApp::~CFerrowGuiApp() = default;

int CFerrowGuiApp::Run(const QStringList &arguments)
{
    CFwCommandLineInfo commandLine;
    commandLine.ParseCommandLine(arguments);
    // Before anything is painted or loaded: a second start should hand over quickly.
    if (commandLine.m_aLabels.isEmpty() && HandOverToRunningInstance(commandLine.m_bBackup))
        return 0;
    QApplication::setWindowIcon(AppIcon());

    CGuiPromptHandler prompt;
    m_pStore = CSettingsProfileStore::OpenUserStore();
    if (!m_pStore) {
        prompt.ShowMessage(LoadFwString(IDS_APP_NAME), FormatFwString(IDS_STORE_NOT_FILE, {GetUserStorePath()}));
        return BATCH_FAILED;
    }
    FwSettings().Load(*m_pStore);
    InstallPromptHandler(&prompt);
    m_pDlg = std::make_unique<CFerrowDlg>(*m_pStore);
    prompt.SetParentWidget(m_pDlg.get());
    // The dialog starts with the default sheet; stored sheets replace it.
    if (m_pDlg->LoadSheets(*m_pStore))
        m_pDlg->ReInit();

    const int status = commandLine.WantsRuns() ? RunBatch(commandLine) : RunMainWindow(commandLine.m_bMinimized);
    InstallPromptHandler(nullptr);
    return status;
}

int CFerrowGuiApp::RunBatch(const CFwCommandLineInfo &commandLine)
{
    const QList<int> order = SelectSheets(*m_pDlg, commandLine.m_aLabels, commandLine.m_bBackup);
    for (const QString &note : SelectionNotes(*m_pDlg, commandLine.m_aLabels, commandLine.m_bBackup))
        std::fprintf(stderr, "%s\n", note.toLocal8Bit().constData());
    if (order.isEmpty())
        return BATCH_NO_MATCH;
    // Meanwhile this process is the running copy tool, unless another one already is: a plain
    // second start shows the dialog here instead of becoming a second one.
    ListenForSecondStarts();
    int status = BATCH_OK;
    for (int index : order) {
        ++m_nRunsOpen;
        CLogDlg window(nullptr, m_pDlg->GetSheet(index), RunMode::Batch, true);
        window.exec();
        --m_nRunsOpen;
        if (window.m_nCancel.load() != 0 || window.m_bRunError.load())
            status = BATCH_FAILED;
    }
    // A backup set handed over during the runs.
    StartWaitingRuns();
    // Only the run records: an unattended start changes nothing else in the store.
    m_pDlg->SaveRunResults(*m_pStore);
    m_pStore->Sync();
    // A second start asked for the dialog: the program stays, as if started without labels.
    if (m_pDlg->isVisible())
        return RunMainWindow(false);
    return status;
}

void CFerrowGuiApp::ListenForSecondStarts()
{
    if (m_pServer)
        return;
    m_pServer = std::make_unique<CInstanceServer>();
    m_pServer->SetHandler({ID_SHOW_MAIN}, [this](int) { ShowMainWindow(); });
    m_pServer->SetHandler({ID_RUN_BACKUP_SET}, [this](int) { RequestRun(CRunQueue::BACKUP_SET); });
    m_pServer->SetHandler({ID_PICKED_SOURCE, ID_PICKED_TARGET}, [this](int nId) { m_pDlg->OnFolderPicked(nId); });
    // Refused when a running copy tool owns the name; runs started with labels go on anyway.
    m_pServer->Listen(CopyToolInstanceName());
}

int CFerrowGuiApp::RunMainWindow(bool startMinimized)
{
    ListenForSecondStarts();

    QObject::connect(m_pDlg.get(), &CFerrowDlg::optionsRequested, m_pDlg.get(), [this] { OnOptions(); });
    QObject::connect(m_pDlg.get(), &CFerrowDlg::closeToTrayRequested, m_pDlg.get(), [this] { SetUpTray(); });
    // Only the dialog's end stops the loop; a close into the notification area keeps it.
    QObject::connect(m_pDlg.get(), &QDialog::finished, qApp, &QApplication::quit);
    QApplication::setQuitOnLastWindowClosed(false);

    if (FwSettings().m_nOnTray != 0)
        SetUpTray();
    // Without a notification area a minimized start would leave nothing on screen.
    if (!(startMinimized && m_pDlg->HidesToTray()))
        ShowMainWindow();

    m_pTimer = std::make_unique<QTimer>();
    QObject::connect(m_pTimer.get(), &QTimer::timeout, m_pTimer.get(), [this] { OnScheduleTick(); });
    m_pTimer->start(1000);
    return QApplication::exec();
}

void CFerrowGuiApp::SetUpTray()
{
    if (!m_pTray) {
        m_pTray = std::make_unique<CTrayIcon>(QApplication::windowIcon(),
                                              [this]() -> const CFwInfoCtrl & { return *m_pDlg; });
        QObject::connect(m_pTray.get(), &CTrayIcon::showRequested, m_pTray.get(), [this] { ShowMainWindow(); });
        // A browser that cannot be started shows nothing.
        QObject::connect(m_pTray.get(), &CTrayIcon::startBrowserRequested, m_pTray.get(), [] { StartBrowser(); });
        QObject::connect(m_pTray.get(), &CTrayIcon::backupSetRequested, m_pTray.get(),
                         [this] { RequestRun(CRunQueue::BACKUP_SET); });
        QObject::connect(m_pTray.get(), &CTrayIcon::sheetRequested, m_pTray.get(),
                         [this](int index) { RequestRun(index); });
        QObject::connect(m_pTray.get(), &CTrayIcon::exitRequested, m_pTray.get(), [this] { m_pDlg->Exit(); });
        m_pTray->Show();
    }
}

void CFerrowGuiApp::ShowMainWindow()
{
    m_pDlg->show();
    m_pDlg->setWindowState(m_pDlg->windowState() & ~Qt::WindowMinimized);
    m_pDlg->raise();
    m_pDlg->activateWindow();
}

void CFerrowGuiApp::RequestRun(int request)
{
    m_runQueue.Push(request);
    StartWaitingRuns();
}

void CFerrowGuiApp::StartWaitingRuns()
{
    // A run's window has its own event loop: a request that arrives meanwhile only queues, and
    // this loop starts it once the run has ended.
    while (const std::optional<int> request = m_runQueue.Next(IsRunWindowOpen())) {
        if (*request == CRunQueue::BACKUP_SET)
            RunBackupSet();
        else
            RunTraySheet(*request);
    }
}

void CFerrowGuiApp::RunBackupSet()
{
    ++m_nRunsOpen;
    m_pDlg->RunBackupSet();
    --m_nRunsOpen;
}

void CFerrowGuiApp::RunTraySheet(int index)
{
    if (index <= 0 || index >= m_pDlg->GetCount())
        return;
    ++m_nRunsOpen;
    m_pDlg->RunSheet(RunMode::Execute, &m_pDlg->GetSheet(index));
    --m_nRunsOpen;
}

bool CFerrowGuiApp::IsRunWindowOpen() const
{
    // Runs started from the dialog's own buttons are not counted here; their windows are.
    if (m_nRunsOpen > 0)
        return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *pWindow) {
        return pWindow->isVisible() && qobject_cast<const CLogDlg *>(pWindow);
    });
}

void CFerrowGuiApp::OnScheduleTick()
{
    const ScheduleAction action = CheckSchedule(FwSettings(), QDateTime::currentDateTime(),
                                                m_pDlg->isVisible(), IsRunWindowOpen(), m_schedule);
    if (action == ScheduleAction::Start)
        m_runQueue.Push(CRunQueue::BACKUP_SET);
    // Also starts what waited for a run begun from the dialog's own buttons.
    StartWaitingRuns();
}

void CFerrowGuiApp::OnOptions()
{
    COptionsDlg options(FwSettings(), m_pDlg.get());
    options.m_fnMoveSettings = [this, &options] {
        return RunSettingsTransferBox(&options, FwSettings(), *m_pDlg, [this] { m_pDlg->ReInit(); });
    };
    if (options.exec() == QDialog::Accepted && options.m_bTabStyleChanged)
        m_pDlg->ApplyTabStyle();
}
