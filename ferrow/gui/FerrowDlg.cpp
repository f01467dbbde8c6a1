// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/gui/FerrowDlg.h"

#include "common/ProfileKeys.h"
#include "common/PromptHandler.h"
#include "common/platform/ProfileStore.h"
#include "common/ui/TabCtrlEx.h"
#include "ferrow/app/BrowserLauncher.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/FwStrings.h"
#include "ferrow/engine/RunRoots.h"
#include "common/ui/AboutDlg.h"
#include "ferrow/gui/CompareDlg.h"
#include "ferrow/gui/DateDialog.h"
#include "common/ui/HelpWindow.h"
#include "ferrow/gui/LabelDlg.h"
#include "ferrow/gui/LogDlg.h"
#include "ferrow/gui/SizeDialog.h"
#include "ui_FerrowDlg.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Replaces target when the text differs; true when it did.
bool Replace(QString &target, const QString &text)
{
    // Lets StoreSheet record whether any field changed, so the dialog is marked dirty only when a
    // stored value really differs.
    if (target == text)
        return false;
    target = text;
    return true;
}

// A check box and the Options bit it holds.
struct OptionBox {
    QCheckBox *box;
    quint32 bit;
    // Set for boxes the operation or the Modified-After time can disable; such a box counts only
    // while it is enabled.
    bool onlyWhenEnabled;
};

} // namespace

CFerrowDlg::CFerrowDlg(CProfileStore &store, QWidget *parent)
    : QDialog(parent)
    , m_fnTrayAvailable([] { return QSystemTrayIcon::isSystemTrayAvailable(); })
    , m_ui(std::make_unique<Ui::CFerrowDlg>())
    , m_store(store)
{
    m_ui->setupUi(this);
    m_ui->tabs->setDocumentMode(true);
    // Every later step indexes sheet m_nActive, so at least one sheet must exist before the tabs
    // are built.
    if (m_aSheets.isEmpty())
        AddDefaultSheet();
    ConnectControls();
    // Runs after the connections exist: it builds the tabs, loads the active sheet and sets the
    // control states from it.
    ReInit();
}

CFerrowDlg::~CFerrowDlg() = default;

void CFerrowDlg::ConnectControls()
{
    Ui::CFerrowDlg &ui = *m_ui;
    connect(ui.tabs, &QTabBar::currentChanged, this, &CFerrowDlg::SelectSheet);
    // activated fires only for a user's choice, not for setCurrentIndex, so LoadSheet updates the
    // operation states itself.
    connect(ui.operationCombo, &QComboBox::activated, this, [this] { UpdateOperationStates(); });
    connect(ui.includeCheck, &QCheckBox::toggled, this, &CFerrowDlg::UpdateMaskAndSizeStates);
    connect(ui.excludeCheck, &QCheckBox::toggled, this, &CFerrowDlg::UpdateMaskAndSizeStates);
    connect(ui.bySizeCheck, &QCheckBox::toggled, this, &CFerrowDlg::UpdateMaskAndSizeStates);
    connect(ui.backupCheck, &QCheckBox::toggled, this, &CFerrowDlg::UpdateBackupButton);

    connect(ui.resetButton, &QPushButton::clicked, this, &CFerrowDlg::LoadSheet);
    connect(ui.addButton, &QPushButton::clicked, this, &CFerrowDlg::OnAdd);
    connect(ui.deleteButton, &QPushButton::clicked, this, &CFerrowDlg::OnDelete);
    connect(ui.renameButton, &QPushButton::clicked, this, &CFerrowDlg::OnRename);
    connect(ui.moveLeftButton, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(ui.moveRightButton, &QPushButton::clicked, this, [this] { OnMove(1); });

    connect(ui.executeButton, &QPushButton::clicked, this, [this] { RunSheet(Execute); });
    connect(ui.listingButton, &QPushButton::clicked, this, [this] { RunSheet(Listing); });
    connect(ui.backupButton, &QPushButton::clicked, this, &CFerrowDlg::OnBackup);
    connect(ui.optionsButton, &QPushButton::clicked, this, &CFerrowDlg::optionsRequested);
    connect(ui.helpButton, &QPushButton::clicked, this, [this] { ShowHelp(this, HELP_PAGE_FERROW); });
    connect(ui.closeButton, &QPushButton::clicked, this, &CFerrowDlg::close);
    connect(ui.compareOptionsButton, &QPushButton::clicked, this, [this] {
        CCompareDlg(FwSettings(), this).exec();
    });
    connect(ui.dateButton, &QPushButton::clicked, this, &CFerrowDlg::OnDate);
    connect(ui.sizeButton, &QPushButton::clicked, this, &CFerrowDlg::OnSize);
    // The ids 1 and 2 name source and target to OnBrowse and come back from the external browser
    // through OnFolderPicked.
    connect(ui.sourceBrowseButton, &QPushButton::clicked, this, [this] { OnBrowse(1); });
    connect(ui.targetBrowseButton, &QPushButton::clicked, this, [this] { OnBrowse(2); });

    // A window-wide shortcut: the focused combo or check box would not pass Ctrl+Tab on.
    const auto step = [this](int delta) {
        const int count = GetCount();
        // Adding count before the modulo keeps a step left from the first tab positive: with three
        // tabs, (0 - 1 + 3) % 3 is 2, the last tab. setCurrentIndex then reaches SelectSheet
        // through currentChanged.
        m_ui->tabs->setCurrentIndex((m_nActive + delta + count) % count);
    };
    auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(next, &QShortcut::activated, this, [step] { step(1); });
    // Ctrl+Shift+Tab may arrive as Backtab with or without the Shift modifier, so both sequences
    // are bound to the backward step.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Backtab),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)}) {
        auto *previous = new QShortcut(keys, this);
        connect(previous, &QShortcut::activated, this, [step] { step(-1); });
    }
}

void CFerrowDlg::ReInit()
{
    RebuildTabs(false);
    ApplyTabStyle();
    const quint32 limit = FwSettings().m_nHistoryCount;
    // Both mask combos share one history list; a HistoryCount of 0 leaves each combo's own maximum
    // in place.
    for (CHistComboBox *combo : {m_ui->includeCombo, m_ui->excludeCombo}) {
        combo->m_pHistory = &m_aMaskHistory;
        if (limit != 0)
            combo->m_nMaxHistory = int(limit);
    }
}

void CFerrowDlg::StoreSheet()
{
    Ui::CFerrowDlg &ui = *m_ui;
    // Writes the controls into the active sheet; it must run before m_nActive changes, or the
    // edits land in the wrong sheet or are overwritten by LoadSheet.
    CFwInfo &sheet = GetSheet(m_nActive);
    bool changed = false;
    changed |= Replace(sheet.m_strSrcPath, ui.sourceCombo->currentText());
    changed |= Replace(sheet.m_strDstPath, ui.targetCombo->currentText());
    changed |= Replace(sheet.m_strInclude, ui.includeCombo->currentText());
    changed |= Replace(sheet.m_strExclude, ui.excludeCombo->currentText());

    const OptionBox boxes[] = {
        {ui.includeCheck, OPT_INCLUDE, false},
        {ui.excludeCheck, OPT_EXCLUDE, false},
        {ui.subdirsCheck, OPT_SUBDIRS, false},
        {ui.hiddenCheck, OPT_HIDDEN, false},
        {ui.noOverwriteCheck, OPT_NO_OVERWRITE, true},
        {ui.overwriteOnlyCheck, OPT_OVERWRITE_ONLY, true},
        {ui.byTargetSubdirCheck, OPT_BY_TARGET_SUBDIR, true},
        {ui.ignoreErrorCheck, OPT_IGNORE_ERROR, false},
        {ui.backupCheck, OPT_BACKUP, false},
        {ui.modifiedAfterCheck, OPT_MODIFIED_AFTER, true},
        {ui.bySizeCheck, OPT_BY_SIZE, false},
        {ui.sourceFtpCheck, OPT_FTP_SRC, false},
        {ui.targetFtpCheck, OPT_FTP_DST, true},
    };
    quint32 options = 0;
    // A box that must be enabled drops its bit while disabled: with Delete the target FTP box is
    // disabled, so OPT_FTP_DST is not stored even if checked.
    for (const OptionBox &option : boxes) {
        // isEnabledTo: the dialog itself may be disabled behind a run window.
        if (option.box->isChecked() && (!option.onlyWhenEnabled || option.box->isEnabledTo(this)))
            options |= option.bit;
    }
    if (sheet.m_nOptions != options) {
        sheet.m_nOptions = options;
        changed = true;
    }
    const int opMode = ui.operationCombo->currentIndex();
    // The combo's index is the operation mode itself; it is -1 when the combo has no selection,
    // and the sheet then keeps its mode.
    if (opMode >= 0 && sheet.m_nOpMode != opMode) {
        sheet.m_nOpMode = opMode;
        changed = true;
    }
    if (changed)
        m_bDirty = true;
}

void CFerrowDlg::LoadSheet()
{
    Ui::CFerrowDlg &ui = *m_ui;
    const CFwInfo &sheet = GetSheet(m_nActive);
    ui.sourceCombo->SetText(sheet.m_strSrcPath);
    ui.targetCombo->SetText(sheet.m_strDstPath);
    ui.includeCombo->SetText(sheet.m_strInclude);
    ui.excludeCombo->SetText(sheet.m_strExclude);
    ui.lastLogLabel->setText(sheet.m_strReport);

    const std::pair<QCheckBox *, quint32> boxes[] = {
        {ui.includeCheck, OPT_INCLUDE},           {ui.excludeCheck, OPT_EXCLUDE},
        {ui.subdirsCheck, OPT_SUBDIRS},           {ui.hiddenCheck, OPT_HIDDEN},
        {ui.noOverwriteCheck, OPT_NO_OVERWRITE},  {ui.overwriteOnlyCheck, OPT_OVERWRITE_ONLY},
        {ui.byTargetSubdirCheck, OPT_BY_TARGET_SUBDIR}, {ui.ignoreErrorCheck, OPT_IGNORE_ERROR},
        {ui.backupCheck, OPT_BACKUP},             {ui.modifiedAfterCheck, OPT_MODIFIED_AFTER},
        {ui.bySizeCheck, OPT_BY_SIZE},            {ui.sourceFtpCheck, OPT_FTP_SRC},
        {ui.targetFtpCheck, OPT_FTP_DST},
    };
    for (const auto &[box, bit] : boxes) {
        // Blocking toggled keeps the state updaters from running once per box; the updates below
        // run once with all boxes set.
        const QSignalBlocker block(box);
        box->setChecked((sheet.m_nOptions & bit) != 0);
    }
    // setCurrentIndex does not emit activated, so the operation states are updated explicitly
    // below.
    ui.operationCombo->setCurrentIndex(sheet.m_nOpMode);
    UpdateMaskAndSizeStates();
    UpdateOperationStates();
}

void CFerrowDlg::UpdateMaskAndSizeStates()
{
    m_ui->includeCombo->setEnabled(m_ui->includeCheck->isChecked());
    m_ui->excludeCombo->setEnabled(m_ui->excludeCheck->isChecked());
    m_ui->sizeButton->setEnabled(m_ui->bySizeCheck->isChecked());
}

void CFerrowDlg::UpdateOperationStates()
{
    Ui::CFerrowDlg &ui = *m_ui;
    const int opMode = ui.operationCombo->currentIndex();
    const bool target = OperationHasTarget(opMode);
    ui.targetCombo->setEnabled(target);
    ui.targetBrowseButton->setEnabled(target);
    ui.targetFtpCheck->setEnabled(target);
    ui.noOverwriteCheck->setEnabled(target && opMode != OP_UPDATE && opMode != OP_COMPARE);
    ui.overwriteOnlyCheck->setEnabled(target && opMode != OP_GATHER && opMode != OP_COMPARE);
    ui.byTargetSubdirCheck->setEnabled(target && opMode != OP_GATHER);
    ui.compareOptionsButton->setEnabled(opMode == OP_COMPARE);
    UpdateModifiedAfterState();
}

void CFerrowDlg::UpdateModifiedAfterState()
{
    // The box can be used only once a time has been set; with a time of 0 it stays disabled, and
    // StoreSheet then drops its bit.
    m_ui->modifiedAfterCheck->setEnabled(GetSheet(m_nActive).m_ftModifiedAfter != 0);
}

void CFerrowDlg::RebuildTabs(bool markDirty)
{
    if (markDirty)
        m_bDirty = true;
    {
        // Rebuilding moves the current tab: that is no user's tab change.
        const QSignalBlocker block(m_ui->tabs);
        while (m_ui->tabs->count() > 0)
            m_ui->tabs->removeTab(0);
        // Tab i shows the label of sheet i, so tab indexes and sheet indexes stay the same.
        for (const CFwInfo &sheet : std::as_const(m_aSheets))
            m_ui->tabs->addTab(sheet.m_strLabel);
        m_ui->tabs->setCurrentIndex(m_nActive);
    }
    // Called directly because the blocked tab bar sent no currentChanged.
    LoadSheet();
    UpdateSheetButtons();
    UpdateBackupButton();
}

void CFerrowDlg::UpdateSheetButtons()
{
    // Sheet 0 is the working tab: sheets are added only from it, and it can be neither deleted,
    // renamed nor moved.
    const bool first = m_nActive == 0;
    m_ui->addButton->setEnabled(first);
    m_ui->deleteButton->setEnabled(!first);
    m_ui->renameButton->setEnabled(!first);
    // Moving left needs a neighbour at index 1 or above, since nothing moves in front of the first
    // tab; moving right needs a sheet after the active one.
    m_ui->moveLeftButton->setEnabled(m_nActive > 1);
    m_ui->moveRightButton->setEnabled(!first && m_nActive < GetCount() - 1);
}

void CFerrowDlg::UpdateBackupButton()
{
    m_ui->backupButton->setEnabled(m_ui->backupCheck->isChecked()
                                   || CountBackupSheets(m_nActive) > 0);
}

void CFerrowDlg::ApplyTabStyle()
{
    CTabCtrlEx &tabs = *m_ui->tabs;
    tabs.setExpanding(false);
    tabs.setElideMode(Qt::ElideNone);
    // Taken before SetMultiRow so the change in height can be measured.
    const int before = tabs.height();
    tabs.SetMultiRow(FwSettings().m_nTabMulti != 0);
    // Before the first show the layout sizes the dialog; afterwards the dialog grows or shrinks
    // by the change in tab rows, so the controls below the tabs keep their size.
    if (!isVisible())
        return;
    const int after = tabs.hasHeightForWidth() ? tabs.heightForWidth(tabs.width())
                                               : tabs.sizeHint().height();
    if (after == before)
        return;
    // Example: tabs grow from 30 to 54 pixels when a second row appears, so a 400-pixel dialog
    // becomes 424 and the area below keeps its height; the layout is activated first so the new
    // tab height is in place before the resize.
    const int target = height() + after - before;
    layout()->activate();
    resize(width(), target);
}

void CFerrowDlg::SelectSheet(int index)
{
    // An index out of range or equal to the current tab is ignored, so the same sheet is not
    // stored and reloaded.
    if (index < 0 || index >= GetCount() || index == m_nActive)
        return;
    // The old sheet is stored before m_nActive moves, then the new one is loaded.
    StoreSheet();
    m_nActive = index;
    LoadSheet();
    UpdateSheetButtons();
    // The active tab is part of the saved state, so choosing another tab marks the dialog dirty.
    m_bDirty = true;
}

void CFerrowDlg::OnAdd()
{
    if (m_nActive != 0)
        return;
    CLabelDlg dialog(this);
    dialog.m_strCaption = LoadFwString(IDS_ADD_SHEET);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The working fields are kept as a sheet of their own and a blank sheet takes index 0: with
    // sheets [work, A], the result is [blank, new label, A], and the new sheet at index 1 is
    // shown.
    StoreSheet();
    GetSheet(0).m_strLabel = dialog.m_strLabel;
    InsertSheet(0, CFwInfo());
    m_nActive = 1;
    RebuildTabs(true);
    ApplyTabStyle();
}

void CFerrowDlg::OnDelete()
{
    if (m_nActive == 0)
        return;
    const QString question = FormatFwString(IDS_DELETE_SHEET, {GetSheet(m_nActive).m_strLabel});
    if (!GetPromptHandler()->ConfirmOkCancel(LoadFwString(IDS_APP_NAME), question))
        return;
    // Nothing changes when RemoveSheet refuses.
    if (!RemoveSheet(m_nActive))
        return;
    // Deleting the last sheet leaves m_nActive past the end: with four sheets and index 3 deleted,
    // the count is 3 and the active index becomes 2.
    if (m_nActive >= GetCount())
        m_nActive = GetCount() - 1;
    RebuildTabs(true);
    ApplyTabStyle();
}

void CFerrowDlg::OnRename()
{
    if (m_nActive == 0)
        return;
    CLabelDlg dialog(this);
    dialog.m_strCaption = LoadFwString(IDS_RENAME_LABEL);
    dialog.m_strLabel = GetSheet(m_nActive).m_strLabel;
    if (dialog.exec() != QDialog::Accepted)
        return;
    GetSheet(m_nActive).m_strLabel = dialog.m_strLabel;
    m_ui->tabs->setTabText(m_nActive, dialog.m_strLabel);
    m_bDirty = true;
}

void CFerrowDlg::OnMove(int step)
{
    const int other = m_nActive + step;
    // The first tab stays in place, and nothing moves in front of it.
    if (m_nActive == 0 || other < 1 || other >= GetCount())
        return;
    StoreSheet();
    // m_nActive follows the swap, so the moved sheet stays on screen.
    m_aSheets.swapItemsAt(m_nActive, other);
    m_nActive = other;
    RebuildTabs(true);
}

void CFerrowDlg::RunSheet(RunMode mode, CFwInfo *pSheet)
{
    // An external sheet, as the backup set passes, is run as it stands; the controls are neither
    // stored nor used as its source.
    const bool external = pSheet != nullptr;
    if (!external) {
        StoreSheet();
        pSheet = &GetSheet(m_nActive);
    }
    CFwInfo &sheet = *pSheet;
    const bool wasVisible = isVisible();
    const QString source = ExpandEnvVars(sheet.m_strSrcPath, true);
    const QString target = ExpandEnvVars(sheet.m_strDstPath, true);
    // ENV_EXPAND_FAILED marks a root whose variables could not be expanded; nothing runs and focus
    // goes to that field.
    if (source == ENV_EXPAND_FAILED) {
        m_ui->sourceCombo->setFocus();
        return;
    }
    if (target == ENV_EXPAND_FAILED) {
        m_ui->targetCombo->setFocus();
        return;
    }
    // The runner checks again; here the check only adds the focus on the field at fault.
    if (const RootFault fault = CheckRunRoots(sheet.m_nOpMode, source, target); fault != ROOTS_OK) {
        ShowRootFault(fault);
        (fault == ROOTS_NO_TARGET ? m_ui->targetCombo : m_ui->sourceCombo)->setFocus();
        return;
    }

    CLogDlg::RunSheet(this, sheet, mode, external);

    // After CLogDlg::RunSheet returns, a run that was not a listing has its report shown and the
    // Modified-After state read again.
    if (mode != Listing) {
        m_ui->lastLogLabel->setText(sheet.m_strReport);
        UpdateModifiedAfterState();
    }
    // "Hide Dialog" may have hidden the dialog; runs of its own fields always bring it back,
    // others only where no notification icon can.
    if ((mode != Batch && !external) || (wasVisible && !HidesToTray()))
        show();
}

void CFerrowDlg::RunBackupSet()
{
    // Each marked sheet runs in turn as an external Batch run, so the active sheet's controls are
    // not stored over it.
    for (int index = 1; index < GetCount(); ++index) {
        if (GetSheet(index).m_nOptions & OPT_BACKUP)
            RunSheet(Batch, &GetSheet(index));
    }
}

void CFerrowDlg::OnBackup()
{
    // Stored first so the active tab's Backup box counts as it is shown.
    StoreSheet();
    // The count includes a marked first tab, though the set never runs it.
    const QString question = FormatFwString(IDS_RUN_SHEETS, {QString::number(CountBackupSheets(-1))});
    if (GetPromptHandler()->ConfirmOkCancel(LoadFwString(IDS_APP_NAME), question))
        RunBackupSet();
}

void CFerrowDlg::OnDate()
{
    CFwInfo &sheet = GetSheet(m_nActive);
    CDateDialog dialog(this);
    // A time of 0 opens the dialog at the current moment; only OK writes the new time back, which
    // may enable the Modified-After box.
    dialog.SetFileTime(sheet.m_ftModifiedAfter);
    if (dialog.exec() != QDialog::Accepted)
        return;
    sheet.m_ftModifiedAfter = dialog.GetFileTime();
    UpdateModifiedAfterState();
    m_bDirty = true;
}

void CFerrowDlg::OnSize()
{
    CFwInfo &sheet = GetSheet(m_nActive);
    CSizeDialog dialog(this);
    dialog.SetSizeFilter(sheet.m_nBySizeMode, sheet.m_nBySize);
    // Cancel leaves the size mode and value unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return;
    sheet.m_nBySizeMode = dialog.GetSizeMode();
    sheet.m_nBySize = dialog.m_nValue;
    m_bDirty = true;
}

void CFerrowDlg::OnBrowse(int id)
{
    const bool source = id == 1;
    // Id 1 picks the source field and its FTP box; any other id picks the target.
    CHistComboBox *combo = source ? m_ui->sourceCombo : m_ui->targetCombo;
    const QCheckBox *ftp = source ? m_ui->sourceFtpCheck : m_ui->targetFtpCheck;
    const QString caption = LoadFwString(source ? IDS_SOURCE : IDS_TARGET);
    const QString path = ExpandEnvVars(combo->currentText(), true);
    // A root whose variables cannot be expanded opens no picker.
    if (path == ENV_EXPAND_FAILED)
        return;

    // Separate arguments need no quotes around a root with blanks; the browser answers later
    // through OnFolderPicked.
    const bool systemPicker = FwSettings().m_nShellBrowser != 0 && !ftp->isChecked();
    if (!systemPicker
        && StartBrowser({u"-caption:"_s + caption, u"-id:"_s + QString::number(id), u"-root:"_s + path}))
        return;
    // The system's folder picker, also where the browser is missing or cannot start.
    if (ftp->isChecked())
        return;
    // Starts in the expanded root; an empty answer leaves the field unchanged.
    const QString folder = QFileDialog::getExistingDirectory(this, caption, path);
    if (!folder.isEmpty())
        combo->SetText(QDir::toNativeSeparators(folder));
}

void CFerrowDlg::OnFolderPicked(int id)
{
    // The browser wrote the value from its own process: re-read the store, not its cache.
    m_store.Sync();
    // The browser hands the folder back in the Folder key of the settings section; an empty value
    // leaves both fields unchanged.
    const QString folder = m_store.GetString(PROFILE_SECTION_SETTINGS, PROFILE_FOLDER);
    if (folder.isEmpty())
        return;
    (id == 2 ? m_ui->targetCombo : m_ui->sourceCombo)->SetText(folder);
}

void CFerrowDlg::reject()
{
    // Escape calls reject; sending it through close makes it save the sheets and honour the tray
    // setting like any other close.
    close();
}

void CFerrowDlg::closeEvent(QCloseEvent *event)
{
    // On true the dialog ends with Rejected; on false OnCloseRequest has already hidden it to the
    // tray.
    if (OnCloseRequest())
        done(QDialog::Rejected);
    // Either way the window is gone now: ended, or hidden in the notification area.
    event->accept();
}

void CFerrowDlg::Exit()
{
    // Set first so OnCloseRequest ends the dialog even where it would otherwise hide to the tray.
    m_bExitRequested = true;
    // Not close(): once a close has hidden the dialog, its native window is gone, and close()
    // on it then returns without sending a close event.
    if (OnCloseRequest())
        done(QDialog::Rejected);
}

bool CFerrowDlg::HidesToTray() const
{
    // The tray check is a stored function, called only when it is set, so an empty one counts as
    // no tray.
    return FwSettings().m_nOnTray != 0 && m_fnTrayAvailable && m_fnTrayAvailable();
}

bool CFerrowDlg::OnCloseRequest()
{
    // Everything is saved and synced before choosing between ending and hiding, so a dialog hidden
    // to the tray has already saved its sheets and settings.
    StoreSheet();
    SaveSheets(m_store);
    FwSettings().Save(m_store);
    m_store.Sync();
    if (!m_bExitRequested && HidesToTray()) {
        hide();
        Q_EMIT closeToTrayRequested();
        return false;
    }
    return true;
}

void CFerrowDlg::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    menu.addAction(LoadFwString(IDS_ABOUT_MENU), this, &CFerrowDlg::ShowAbout);
    menu.exec(event->globalPos());
}

void CFerrowDlg::ShowAbout()
{
    CAboutDlg(LoadFwString(IDS_ABOUT_CAPTION), LoadFwString(IDS_ABOUT_VERSION), this).exec();
}
