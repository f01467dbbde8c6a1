// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <atomic>

class CFwInfo;

// How a run is carried out, fixed for the whole run.
enum RunMode : int {
    Listing = 0, // no file or folder operation, no counting pass, nothing recorded
    Execute = 1, // the interactive run
    Batch = 2,   // unattended: no beep, silent errors keep the log closed, closes by itself
};

// What a run window offers the runner and the driver. Front ends (the GUI window, the console,
// test recorders) implement it. Every operation is called from the worker thread that runs the
// driver and has taken effect when it returns; the implementation decides how it reaches its
// own thread. The exceptions are the four per-file display calls (AppendLine, SetItemText,
// SetFolderText, SetProgress): a front end may show them a moment later, in order, as long as an
// appended line is part of the log at once.
class CRunWindow
{
public:
    virtual ~CRunWindow() = default;

    // --- Operations the runner calls. While calculating, the first four have no effect.
    // The text becomes the next log line ("\r\n" added unless it ends with one).
    virtual void AppendLine(const QString &text) = 0;
    virtual void SetItemText(const QString &text) = 0;
    // second may be empty.
    virtual void SetFolderText(const QString &first, const QString &second) = 0;
    virtual void SetProgress(quint64 totalBytes, quint64 doneBytes, quint32 fileCount, quint32 fileIndex) = 0;
    virtual void SetCalculating(bool on) = 0;
    virtual void ShowLog(bool show) = 0;
    // Stores the finished run in the log file, newest first.
    virtual void WriteLogFile() = 0;
    // Whether the program's main window is on screen (the delete confirmation is asked only
    // then).
    virtual bool IsMainWindowVisible() const { return false; }
    // End of an interactive run: a short sound, another one when the run was cancelled.
    virtual void Beep(bool canceled) { Q_UNUSED(canceled); }
    // False when nobody sees the progress (a terminal run logged to a file): the counting pass,
    // which only feeds the progress total, is then skipped as with NoCalcTotal.
    virtual bool ShowsProgress() const { return true; }
    // Whether the counting pass is skipped: NoCalcTotal, or no progress is shown.
    bool SkipsCountingPass() const;

    // --- Operations the driver calls.
    // Clears the log, writes the run's first line, takes the start time.
    virtual void WriteHeader() = 0;
    virtual void BeginProgress(bool showBar) = 0;
    virtual void EndProgress() = 0;
    virtual void StampEndTime() = 0;
    // The run has ended and the window stays ("Close").
    virtual void SetFinished() = 0;
    // The window should close (posted: the worker does not wait for it).
    virtual void RequestClose() = 0;

    // --- Shared run state.
    CFwInfo *m_pInfo = nullptr;        // the sheet; set before the run
    RunMode m_nRunMode = Execute;      // set before the run
    std::atomic_int m_nCancel{0};      // 1 stops the run; never reset during a run
    std::atomic_bool m_bLogOpen{false};
    std::atomic_bool m_bCalculating{false};
    std::atomic<quint64> m_nTotalBytes{0}; // written by the runner, read by the time estimate
    std::atomic<quint64> m_nDoneBytes{0};
    // Set by the runner's finish when an error occurred, and when the run was refused or given
    // up in its preparation.
    std::atomic_bool m_bRunError{false};
};
