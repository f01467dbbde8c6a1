// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ferrow/engine/RunWindow.h"

#include <QDateTime>
#include <QMutex>

// What every front end shares: the run's log text, its title, the header line, start and end
// time and the log file. The log is appended by the worker under a lock; a front end shows it
// through OnLineAppended or by taking copies on its own timer.
class CRunWindowBase : public CRunWindow
{
public:
    void AppendLine(const QString &text) override;
    void WriteHeader() override;
    void StampEndTime() override;
    // Writes the log file beside the settings store, keeping SaveLogHist runs.
    void WriteLogFile() override;

    // The operation name, a blank, the sheet's label.
    QString RunTitle() const;
    // " <-> " for Compare, " --> " for operations with a target, empty without one.
    QString Arrow() const;
    QString LogText() const;
    QDateTime StartTime() const { return m_startTime; }
    QDateTime EndTime() const { return m_endTime; }

    // False: lines are passed to OnLineAppended but not kept (a console run without SaveLog
    // needs no copy of a million lines).
    bool m_bKeepLog = true;

protected:
    // Called on the worker thread after each line, with the line as appended (without "\r\n").
    virtual void OnLineAppended(const QString &line) { Q_UNUSED(line); }
    // The log was cleared (WriteHeader).
    virtual void OnLogCleared() {}

private:
    mutable QMutex m_logLock;
    QString m_strLog; // guarded by m_logLock; written by the worker
    QDateTime m_startTime;
    QDateTime m_endTime;
};

// Writes one run into the log file at path: ">>>>> start [title] Start", the log text,
// "<<<<< end [title] End", a blank line, then the newest saveLogHist - 1 older runs. Plain text
// in the locale's encoding (UTF-8) with LF line ends; older runs written with CRLF are found all
// the same and kept with LF. False when the file cannot be opened or written; nothing is reported
// then.
bool WriteRunToLogFile(const QString &path, const QString &startTime, const QString &endTime,
                       const QString &title, const QString &logText, int saveLogHist);
