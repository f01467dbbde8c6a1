// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/gui/CompareDlg.h"

#include "ferrow/engine/FwSettings.h"
#include "ui_CompareDlg.h"

#include <array>
#include <utility>

namespace {

using CheckBit = std::pair<QCheckBox *, quint32>;

// Pairs each check box with its Compare bit, so the constructor and accept walk the same five
// pairs in the same order and cannot drift apart.
std::array<CheckBit, 5> CheckBits(const Ui::CCompareDlg &ui)
{
    return {{{ui.srcAloneCheck, CMP_SRC_ALONE},
             {ui.dstAloneCheck, CMP_DST_ALONE},
             {ui.sizeCheck, CMP_SIZE},
             {ui.contentCheck, CMP_CONTENT},
             {ui.timeCheck, CMP_TIME}}};
}

} // namespace

CCompareDlg::CCompareDlg(CFwSettings &settings, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_ui(std::make_unique<Ui::CCompareDlg>())
{
    m_ui->setupUi(this);
    for (const auto &[check, bit] : CheckBits(*m_ui))
        check->setChecked((m_settings.m_nCompare & bit) != 0);
    connect(m_ui->okButton, &QPushButton::clicked, this, &CCompareDlg::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CCompareDlg::reject);
}

CCompareDlg::~CCompareDlg() = default;

void CCompareDlg::accept()
{
    // Starts from zero rather than from the old setting, so OK keeps only the bits of checked
    // boxes and clears any other bit the setting held.
    quint32 compare = 0;
    for (const auto &[check, bit] : CheckBits(*m_ui)) {
        if (check->isChecked())
            compare |= bit;
    }
    m_settings.m_nCompare = compare;
    // The record is marked dirty even when the boxes match the old value.
    m_settings.m_bDirty = true;
    QDialog::accept();
}
