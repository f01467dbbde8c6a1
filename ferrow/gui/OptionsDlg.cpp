// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/gui/OptionsDlg.h"

#include "common/NumberInput.h"

#include "common/platform/ProfileStore.h"
#include "ferrow/app/SettingsTransfer.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/FwStrings.h"
#include "common/ui/HelpWindow.h"
#include "ui_OptionsDlg.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QUrl>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Resolved through GetProgramFilePath each time the log is opened from the dialog.
const QString LOG_FILE_NAME = u"ferrowlog.txt"_s;

// Upper bound for fields with no range of their own: every value ParseUnsigned32 can return
// passes, so only a failed parse refuses such a field.
constexpr quint32 NO_LIMIT = std::numeric_limits<quint32>::max();

} // namespace

COptionsDlg::COptionsDlg(CFwSettings &settings, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_ui(std::make_unique<Ui::COptionsDlg>())
{
    // Seeds every control from settings: a stored flag counts as checked when it is nonzero, and
    // each number is written out as plain decimal text.
    m_ui->setupUi(this);
    m_ui->onTrayCheck->setChecked(settings.m_nOnTray != 0);
    m_ui->shellBrowserCheck->setChecked(settings.m_nShellBrowser != 0);
    m_ui->historyCountEdit->setText(QString::number(settings.m_nHistoryCount));
    m_ui->scheduleCheck->setChecked(settings.m_nSchedule != 0);
    m_ui->hourEdit->setText(QString::number(settings.m_nHour));
    m_ui->bufferSizeEdit->setText(QString::number(settings.m_nBufferSize));
    m_ui->bufferSizeFtpEdit->setText(QString::number(settings.m_nBufferSizeFTP));
    m_ui->saveLogCheck->setChecked(settings.m_nSaveLog != 0);
    m_ui->saveLogHistEdit->setText(QString::number(settings.m_nSaveLogHist));
    m_ui->tabMultiCheck->setChecked(settings.m_nTabMulti != 0);
    m_ui->roundFileTimeCheck->setChecked(settings.m_nRoundFileTime != 0);
    m_ui->noCalcTotalCheck->setChecked(settings.m_nNoCalcTotal != 0);

    // Only the buffer size gets a digits-only validator; the other number fields are checked
    // solely by ReadNumber on OK.
    m_ui->bufferSizeEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), m_ui->bufferSizeEdit));
    // FTP transfers have their own buffer size, but no FTP here: the field stays hidden.
    m_ui->bufferSizeLabel->hide();
    m_ui->bufferSizeFtpLabel->hide();
    m_ui->bufferSizeFtpEdit->hide();
    m_ui->bufferSizeFtpKbLabel->hide();
    // Run once after seeding, so the enabled states already match the loaded flags before any box
    // is toggled.
    UpdateEnabled();

    // Each of the three boxes that gate other controls re-runs UpdateEnabled when it is toggled.
    connect(m_ui->onTrayCheck, &QCheckBox::toggled, this, &COptionsDlg::UpdateEnabled);
    connect(m_ui->scheduleCheck, &QCheckBox::toggled, this, &COptionsDlg::UpdateEnabled);
    connect(m_ui->saveLogCheck, &QCheckBox::toggled, this, &COptionsDlg::UpdateEnabled);
    connect(m_ui->openLogButton, &QPushButton::clicked, this, &COptionsDlg::OnOpenLog);
    connect(m_ui->moveSettingsButton, &QPushButton::clicked, this, &COptionsDlg::OnMoveSettings);
    connect(m_ui->okButton, &QPushButton::clicked, this, &COptionsDlg::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &COptionsDlg::reject);
    connect(m_ui->helpButton, &QPushButton::clicked, this,
            [this] { ShowHelp(this, HELP_PAGE_FERROW, u"options"_s); });
}

COptionsDlg::~COptionsDlg() = default;

void COptionsDlg::UpdateEnabled()
{
    const bool onTray = m_ui->onTrayCheck->isChecked();
    // The hour is editable only when both boxes are checked. Disabling a box does not clear it:
    // with the tray off and the schedule checked, the schedule box and the hour are both greyed
    // out, yet accept still stores the schedule as checked.
    const bool schedule = onTray && m_ui->scheduleCheck->isChecked();
    m_ui->scheduleCheck->setEnabled(onTray);
    m_ui->hourEdit->setEnabled(schedule);
    m_ui->hourLabel->setEnabled(schedule);
    m_ui->saveLogHistEdit->setEnabled(m_ui->saveLogCheck->isChecked());
}

bool COptionsDlg::ReadNumber(QLineEdit *edit, quint32 low, quint32 high, quint32 &value)
{
    // The message stays empty only when the text parses and lies within low..high, so a non-empty
    // message means refusal. Example: hour "24" with bounds 0 and 23 gives the range message
    // filled with 0 and 23.
    const std::optional<quint32> number = ParseUnsigned32(edit->text());
    QString message;
    if (!number)
        message = LoadFwString(IDS_POSITIVE_INTEGER);
    else if (*number < low || *number > high)
        message = LoadFwString(IDS_RANGE_INTEGER).arg(low).arg(high);
    if (message.isEmpty()) {
        value = *number;
        return true;
    }
    // On refusal the field gets the focus with its text selected so the user can type over it;
    // value is left untouched.
    QMessageBox::warning(this, QGuiApplication::applicationDisplayName(), message);
    edit->setFocus();
    edit->selectAll();
    return false;
}

void COptionsDlg::accept()
{
    quint32 historyCount = 0, hour = 0, bufferSize = 0, bufferSizeFtp = 0, saveLogHist = 0;
    // Short-circuits on the first refused field, so at most one warning is shown, and it returns
    // before any setting is stored. Disabled fields are still read: an invalid hour blocks OK even
    // with the schedule off.
    if (!ReadNumber(m_ui->historyCountEdit, 1, 32, historyCount)
        || !ReadNumber(m_ui->hourEdit, 0, 23, hour)
        || !ReadNumber(m_ui->bufferSizeEdit, 0, NO_LIMIT, bufferSize)
        || !ReadNumber(m_ui->bufferSizeFtpEdit, 0, NO_LIMIT, bufferSizeFtp)
        || !ReadNumber(m_ui->saveLogHistEdit, 0, NO_LIMIT, saveLogHist))
        return;

    const quint32 tabMulti = m_ui->tabMultiCheck->isChecked();
    // Compared with the stored value before the store further down overwrites it; the checkbox
    // gives 0 or 1.
    m_bTabStyleChanged = tabMulti != m_settings.m_nTabMulti;
    m_settings.m_nOnTray = m_ui->onTrayCheck->isChecked();
    m_settings.m_nShellBrowser = m_ui->shellBrowserCheck->isChecked();
    m_settings.m_nHistoryCount = historyCount;
    m_settings.m_nSchedule = m_ui->scheduleCheck->isChecked();
    m_settings.m_nHour = hour;
    m_settings.m_nBufferSize = bufferSize;
    m_settings.m_nBufferSizeFTP = bufferSizeFtp;
    m_settings.m_nSaveLog = m_ui->saveLogCheck->isChecked();
    m_settings.m_nSaveLogHist = saveLogHist;
    m_settings.m_nTabMulti = tabMulti;
    m_settings.m_nRoundFileTime = m_ui->roundFileTimeCheck->isChecked();
    m_settings.m_nNoCalcTotal = m_ui->noCalcTotalCheck->isChecked();
    m_settings.m_bDirty = true;
    QDialog::accept();
}

void COptionsDlg::OnOpenLog()
{
    // A missing file is for the desktop's handler to report.
    QDesktopServices::openUrl(QUrl::fromLocalFile(GetProgramFilePath(LOG_FILE_NAME)));
}

void COptionsDlg::OnMoveSettings()
{
    // An empty callback does nothing, and a false return keeps the dialog open with its edits.
    if (m_fnMoveSettings && m_fnMoveSettings())
        reject();
}

bool RunSettingsTransferBox(QWidget *parent, CFwSettings &settings, CFwInfoCtrl &sheets,
                            const std::function<void()> &reInit)
{
    // NoButton leaves only the three buttons added below; afterwards each is told apart by
    // pointer, not by the exec result.
    QMessageBox box(QMessageBox::Question, LoadFwString(IDS_TRANSFER_CAPTION),
                    LoadFwString(IDS_TRANSFER_QUESTION), QMessageBox::NoButton, parent);
    QPushButton *save = box.addButton(LoadFwString(IDS_TRANSFER_SAVE), QMessageBox::AcceptRole);
    QPushButton *load = box.addButton(LoadFwString(IDS_TRANSFER_LOAD), QMessageBox::AcceptRole);
    box.addButton(LoadFwString(IDS_TRANSFER_CANCEL), QMessageBox::RejectRole);
    QApplication::beep();
    box.exec();

    STransferResult result;
    // Any other choice, such as the cancel button, ends in the last branch and returns false
    // without an outcome message.
    if (box.clickedButton() == save) {
        result = ExportSettingsToFile(settings, sheets);
    } else if (box.clickedButton() == load) {
        result = ImportSettingsFromFile(settings, sheets);
        // reInit runs only after a successful load; a failed import still shows its message and
        // returns true.
        if (result.m_bSuccess && reInit)
            reInit();
    } else {
        return false;
    }
    // The outcome sets the icon: Information when the transfer result asks for it, otherwise no
    // icon.
    QMessageBox message(result.m_bInformation ? QMessageBox::Information : QMessageBox::NoIcon,
                        QGuiApplication::applicationDisplayName(), result.m_strMessage,
                        QMessageBox::Ok, parent);
    message.exec();
    return true;
}
