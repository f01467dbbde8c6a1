// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/ConsoleRunWindow.h"

#include "ferrow/app/ConsoleStreams.h"
#include "ferrow/engine/FwStrings.h"

using namespace Qt::StringLiterals;

namespace {

// About five updates a second: often enough to look alive, rarely enough to cost nothing.
constexpr std::chrono::milliseconds PROGRESS_INTERVAL{200};

} // namespace

CConsoleRunWindow::CConsoleRunWindow(CConsoleStreams &streams, bool keepLog)
    : m_streams(streams)
{
    m_bKeepLog = keepLog;
}

void CConsoleRunWindow::OnLineAppended(const QString &line)
{
    m_streams.PrintLine(line);
}

// The current item and folder are what the progress area of a window shows; the log lines
// already name every file, so a terminal shows neither.
void CConsoleRunWindow::SetItemText(const QString &text)
{
    Q_UNUSED(text);
}

void CConsoleRunWindow::SetFolderText(const QString &first, const QString &second)
{
    Q_UNUSED(first);
    Q_UNUSED(second);
}

void CConsoleRunWindow::SetProgress(quint64 totalBytes, quint64 doneBytes, quint32 fileCount, quint32 fileIndex)
{
    if (m_bCalculating || !m_bShowBar || !m_streams.ShowsProgress())
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastProgress < PROGRESS_INTERVAL)
        return;
    m_lastProgress = now;
    QString text;
    if (totalBytes > 0) {
        // In floating point: done * 100 could wrap for totals near 2^64 bytes.
        const double share = doneBytes >= totalBytes ? 1.0 : static_cast<double>(doneBytes) / static_cast<double>(totalBytes);
        text = QString::number(static_cast<int>(share * 100)).rightJustified(3) + u"%  "_s;
    }
    text += fileCount > 0 ? QString::number(fileIndex) + u'/' + QString::number(fileCount)
                          : QString::number(fileIndex);
    m_streams.ShowProgress(text);
}

void CConsoleRunWindow::SetCalculating(bool on)
{
    m_bCalculating = on;
    if (on)
        m_streams.ShowProgress(LoadFwString(IDS_CALCULATING));
    else
        m_streams.ClearProgress();
}

void CConsoleRunWindow::ShowLog(bool show)
{
    m_bLogOpen = show;
}

void CConsoleRunWindow::Beep(bool canceled)
{
    Q_UNUSED(canceled);
}

void CConsoleRunWindow::WriteHeader()
{
    CRunWindowBase::WriteHeader();
    m_bHeaderWritten = true;
}

void CConsoleRunWindow::BeginProgress(bool showBar)
{
    m_bShowBar = showBar;
    m_nTotalBytes = 0;
    m_nDoneBytes = 0;
    m_lastProgress = {};
}

void CConsoleRunWindow::EndProgress()
{
    m_bShowBar = false;
    m_streams.ClearProgress();
}

void CConsoleRunWindow::SetFinished()
{
    m_bFinished = true;
}

void CConsoleRunWindow::RequestClose()
{
    m_bCloseRequested = true;
}

bool CConsoleRunWindow::ShowsProgress() const
{
    return m_streams.ShowsProgress();
}
