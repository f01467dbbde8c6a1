// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwFind.h"

#include "common/PathText.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"
#include "ferrow/engine/FwStrings.h"
#include "ferrow/engine/RunWindow.h"

quint64 SummaryKilobytes(quint64 bytes)
{
    // 64 bits: a 32-bit figure would wrap above 4 TiB.
    const quint64 kb = bytes / 1024;
    return (kb == 0 && bytes > 0) ? 1 : kb;
}

void CFwFind::PrePass()
{
    const quint32 options = m_pInfo->m_nOptions;
    const bool guard = GuardsRemovals();
    // Where nobody watches a progress bar, a Sync's removals wait for the end of the run, when
    // its own walk has counted the target (delete after): no tree is listed twice for the guard.
    m_bDeferRemovals = guard && m_pLogDlg->SkipsCountingPass();
    if (!(options & OPT_SUBDIRS) && !guard)
        return;
    constexpr quint32 copyFilters = OPT_INCLUDE | OPT_SUBDIRS | OPT_NO_OVERWRITE | OPT_OVERWRITE_ONLY
        | OPT_BY_TARGET_SUBDIR | OPT_MODIFIED_AFTER;
    // A plain copy of a whole file system: its used space is the total.
    if (m_pInfo->m_nOpMode == OP_COPY && (options & copyFilters) == OPT_SUBDIRS && UseDriveUsage(m_strSrcRoot))
        return;
    if (m_pLogDlg->SkipsCountingPass())
        return;
    m_pLogDlg->SetCalculating(true);
    m_bCounting = true;
    Run();
    m_pLogDlg->SetCalculating(false);
    m_bCounting = false;
    if (IsCanceled()) {
        // An error met while counting must still reach the summary.
        const bool error = m_bError;
        const bool ignoreErrors = m_bIgnoreErrors;
        ResetTotals();
        m_bError = error;
        m_bIgnoreErrors = ignoreErrors;
        m_nCount = 0;
    } else {
        CommitPrePass();
        GuardRemovals();
    }
}

bool CFwFind::Finish()
{
    CRunWindow &window = *m_pLogDlg;
    window.m_bRunError = m_bError;
    const bool canceled = IsCanceled();
    if (!m_bError && !window.m_bLogOpen && canceled && m_nFilesDone == 0)
        return false;
    window.SetFolderText(m_strSrcRoot, m_bHasTarget ? m_strDstRoot : QString());

    const int op = m_pInfo->m_nOpMode;
    const QString files = QString::number(m_nFilesDone);
    const QString kb = FormatNumber(SummaryKilobytes(m_nBytesDone));
    const QString count = QString::number(m_nCount);
    QString summary;
    if (canceled)
        summary = LoadFwString(IDS_CANCELED);
    else if (op == OP_COMPARE)
        summary = m_nCount > 0 ? FormatFwString(IDS_SUMMARY_MISMATCHED, {files, count})
                               : FormatFwString(IDS_SUMMARY_NO_MISMATCH, {files});
    else if ((m_nMoveFlags & MOVE_TREES) && m_nCount > 0)
        summary = FormatFwString(IDS_SUMMARY_TREES, {files, count});
    else if (op == OP_SYNC && m_nCount > 0)
        summary = FormatFwString(IDS_SUMMARY_REMOVED, {files, kb, count});
    else
        summary = FormatFwString(IDS_SUMMARY_FILES, {files, kb});
    Log(summary);
    // The window says what the sheet records: a run that met errors is not a clean "0 file(s)".
    if (m_bError)
        summary += FormatFwString(IDS_ERROR_NOTE, {QString::number(m_nLastError)});
    window.SetItemText(summary);
    // The failed files are listed in the log; an unattended run keeps it closed.
    if (m_bError && m_nRunMode != Batch && !window.m_bLogOpen)
        window.ShowLog(true);
    if (m_nRunMode != Listing)
        RecordRun(summary, canceled);
    return true;
}

// The run record on the sheet, the log file and the closing sound; a Listing run leaves no
// trace.
void CFwFind::RecordRun(const QString &summary, bool canceled)
{
    m_pInfo->SetLastReport(summary);
    if (!canceled && m_pInfo->m_nOpMode != OP_FIND)
        m_pInfo->StampRunTime();
    if (FwSettings().m_nSaveLog)
        m_pLogDlg->WriteLogFile();
    if (m_nRunMode != Batch)
        m_pLogDlg->Beep(canceled);
}
