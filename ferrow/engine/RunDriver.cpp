// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/RunDriver.h"

#include "ferrow/engine/FwFind.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/RunWindow.h"

#include <memory>

namespace {

// After the counting pass: nothing to transfer and nothing to remove. A selection of empty
// files has a byte total of 0 too, but is still run so that those files are handled.
bool NothingToDo(const CFwFind &runner, const CRunWindow &window)
{
    const CFwInfo &sheet = *window.m_pInfo;
    return window.m_nRunMode != Listing && runner.m_bProgress && !window.SkipsCountingPass()
        && runner.m_nGrandTotal == 0 && runner.m_nGrandFiles == 0 && (sheet.m_nOptions & OPT_SUBDIRS)
        && !(sheet.m_nOpMode == OP_SYNC && runner.m_nCount > 0);
}

} // namespace

bool CRunWindow::SkipsCountingPass() const
{
    return FwSettings().m_nNoCalcTotal || !ShowsProgress();
}

void RunDriver(CRunWindow &window)
{
    auto runner = std::make_unique<CFwFind>(window);
    if (!runner->Prepare()) {
        // A run that never began did not do its work: an unattended start must say so.
        window.m_bRunError = true;
        runner.reset();
        window.RequestClose();
        return;
    }
    const bool listing = window.m_nRunMode == Listing;
    if (!listing && runner->m_bProgress)
        runner->PrePass();
    window.WriteHeader();
    runner->WritePendingLines();
    if (!NothingToDo(*runner, window)) {
        runner->m_nCount = 0;
        window.BeginProgress(!listing && runner->m_bProgress);
        runner->Run();
        window.EndProgress();
    }
    window.StampEndTime();
    const bool stays = runner->Finish() && window.m_nRunMode != Batch;
    // The runner goes first: the window may be gone soon after it was told to close.
    runner.reset();
    if (stays)
        window.SetFinished();
    else
        window.RequestClose();
}
