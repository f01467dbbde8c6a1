// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>
#include <QString>
#include <atomic>
#include <chrono>

// What the worker of a file operation publishes and the progress dialog shows. The worker
// writes everything but the cancel flag; the dialog reads on its timer and writes the cancel
// flag. Texts are under the mutex, numbers are atomics, so neither side ever waits for the
// other longer than a copy of a few strings.
struct FileOpProgress {
    std::atomic_int nCancel{0};
    std::atomic_bool bCounting{false};    // the total is still being counted (beside the operation)
    std::atomic_bool bShowBar{false};
    std::atomic<quint64> nTotal{0};       // bytes, for the remaining time
    std::atomic<quint64> nDone{0};
    std::atomic_int nPosition{0};         // 0..256
    std::atomic<quint32> nFilesDone{0};
    std::atomic<quint32> nFilesTotal{0};  // 0: only the files done are shown
    std::atomic_bool bFilesShown{false};  // the count line has been set
    std::atomic<qint64> nStartTick{-1};   // ms on the dialog's clock; -1 before the real pass

    // The clock of nStartTick.
    static qint64 NowMs()
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    void SetCaption(const QString &text) { SetText(m_strCaption, text); }
    void SetFolders(const QString &text) { SetText(m_strFolders, text); }
    void SetFile(const QString &text) { SetText(m_strFile, text); }
    void SetOther(const QString &text) { SetText(m_strOther, text); }

    struct Texts {
        QString strCaption;
        QString strFolders;
        QString strFile;
        QString strOther;
    };
    Texts TakeTexts() const
    {
        QMutexLocker lock(&m_mutex);
        return {m_strCaption, m_strFolders, m_strFile, m_strOther};
    }

private:
    void SetText(QString &field, const QString &text)
    {
        QMutexLocker lock(&m_mutex);
        field = text;
    }

    mutable QMutex m_mutex;
    QString m_strCaption;
    QString m_strFolders;
    QString m_strFile;
    QString m_strOther;
};
