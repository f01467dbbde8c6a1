// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/gui/SizeDialog.h"

#include "common/NumberInput.h"

#include "ferrow/engine/FwStrings.h"
#include "ui_SizeDialog.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A stored mode out of range would leave its group empty and write back garbage; the first
// choice stands in for it.
void CheckButton(QButtonGroup *group, int id)
{
    QAbstractButton *button = group->button(id);
    (button ? button : group->button(0))->setChecked(true);
}

} // namespace

CSizeDialog::CSizeDialog(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CSizeDialog>())
{
    // The ids tie each radio button to the enum values, so checkedId in accept yields the numbers
    // that GetSizeMode packs and CheckButton looks up.
    m_ui->setupUi(this);
    m_ui->comparisonGroup->setId(m_ui->largerRadio, CMP_LARGER);
    m_ui->comparisonGroup->setId(m_ui->equalRadio, CMP_EQUAL);
    m_ui->comparisonGroup->setId(m_ui->smallerRadio, CMP_SMALLER);
    m_ui->unitGroup->setId(m_ui->bytesRadio, UNIT_BYTES);
    m_ui->unitGroup->setId(m_ui->kbRadio, UNIT_KB);
    m_ui->unitGroup->setId(m_ui->mbRadio, UNIT_MB);
    // Digits only, but an empty or overlong value still reaches the check in accept.
    m_ui->valueEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), m_ui->valueEdit));
    connect(m_ui->okButton, &QPushButton::clicked, this, &CSizeDialog::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CSizeDialog::reject);
}

CSizeDialog::~CSizeDialog() = default;

void CSizeDialog::SetSizeFilter(quint32 bySizeMode, quint32 bySize)
{
    // The low four bits are the comparison and the rest is the unit: 18 splits into comparison 2
    // (CMP_SMALLER) and unit 1 (UNIT_KB).
    m_nComparison = int(bySizeMode % 16);
    m_nUnit = int(bySizeMode / 16);
    m_nValue = bySize;
}

quint32 CSizeDialog::GetSizeMode() const
{
    // Reverses SetSizeFilter: unit 2 (UNIT_MB) with comparison 0 (CMP_LARGER) gives 32.
    return quint32(m_nUnit) * 16 + quint32(m_nComparison);
}

void CSizeDialog::showEvent(QShowEvent *event)
{
    // Only a show requested by the program refills the controls; a show sent by the window system,
    // such as on restore, leaves the user's edits alone.
    if (!event->spontaneous())
        InitDialog();
    QDialog::showEvent(event);
}

void CSizeDialog::InitDialog()
{
    CheckButton(m_ui->comparisonGroup, m_nComparison);
    CheckButton(m_ui->unitGroup, m_nUnit);
    m_ui->valueEdit->setText(QString::number(m_nValue));
}

void CSizeDialog::accept()
{
    const std::optional<quint32> value = ParseUnsigned32(m_ui->valueEdit->text());
    // A refused value keeps the dialog open and stores nothing, not even the radio choices.
    if (!value) {
        QMessageBox::warning(this, QGuiApplication::applicationDisplayName(),
                             LoadFwString(IDS_POSITIVE_INTEGER));
        m_ui->valueEdit->setFocus();
        m_ui->valueEdit->selectAll();
        return;
    }
    m_nValue = *value;
    m_nComparison = m_ui->comparisonGroup->checkedId();
    m_nUnit = m_ui->unitGroup->checkedId();
    QDialog::accept();
}
