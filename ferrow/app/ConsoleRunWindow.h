// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ferrow/engine/RunWindowBase.h"

#include <chrono>

class CConsoleStreams;

// The run window of a terminal run: every log line is printed as it is appended, progress
// goes to a terminal's error stream a few times a second, and nothing waits for a user. The
// driver runs on the calling thread, so every operation happens on that thread.
class CConsoleRunWindow : public CRunWindowBase
{
public:
    // keepLog: keep the log text for the log file (SaveLog); otherwise lines are only printed.
    CConsoleRunWindow(CConsoleStreams &streams, bool keepLog);

    void SetItemText(const QString &text) override;
    void SetFolderText(const QString &first, const QString &second) override;
    void SetProgress(quint64 totalBytes, quint64 doneBytes, quint32 fileCount, quint32 fileIndex) override;
    void SetCalculating(bool on) override;
    void ShowLog(bool show) override;
    bool IsMainWindowVisible() const override { return false; }
    bool ShowsProgress() const override;
    void Beep(bool canceled) override;

    void WriteHeader() override;
    void BeginProgress(bool showBar) override;
    void EndProgress() override;
    void SetFinished() override;
    void RequestClose() override;

    // The run got past its preparation: a run that closes without a header never started.
    bool HeaderWritten() const { return m_bHeaderWritten; }
    bool Ended() const { return m_bFinished || m_bCloseRequested; }

protected:
    void OnLineAppended(const QString &line) override;

private:
    CConsoleStreams &m_streams;
    bool m_bHeaderWritten = false;
    bool m_bShowBar = false;
    bool m_bFinished = false;
    bool m_bCloseRequested = false;
    std::chrono::steady_clock::time_point m_lastProgress;
};
