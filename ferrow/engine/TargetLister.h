// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

class CFindFiles;

// Lists a target folder on a thread of its own while the runner lists the source folder beside
// it, so both trees are read at the same time. One listing at a time: the runner's thread calls
// Start, leaves the list and its side's anchor alone, then calls Wait. The members below the
// mutex are shared with the listing thread under it.
class CTargetLister : private QThread
{
public:
    CTargetLister() = default;
    ~CTargetLister() override;

    void Start(CFindFiles &list, const QString &path, quintptr connection, quint32 flags,
               const std::atomic_int *cancel);
    // Waits for the listing; false (the last error of the listing set) when the folder could
    // not be read. A listing the thread has not taken up yet is done here instead.
    bool Wait();

private:
    void run() override;
    bool ListHere(std::unique_lock<std::mutex> &lock);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    CFindFiles *m_pList = nullptr; // a listing to do; null when there is none or it was taken
    QString m_strPath;
    quintptr m_hConnect = 0;
    quint32 m_nFlags = 0;
    const std::atomic_int *m_pCancel = nullptr;
    bool m_bDone = false;
    bool m_bListed = false;
    quint32 m_nError = 0;
    bool m_bQuit = false;
};
