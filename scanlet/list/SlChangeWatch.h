// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

namespace Platform {
class CFolderWatch;
}

// Watches the shown folder for changes made outside the program. The inotify watch lives on
// a thread of its own: adding a watch makes the kernel walk the folder's cached entries (65 ms
// for a million of them), which the window must not wait for. The UI thread only sets the
// folder and reads the change flag.
class CSlChangeWatch
{
public:
    CSlChangeWatch();
    ~CSlChangeWatch();
    CSlChangeWatch(const CSlChangeWatch &) = delete;
    CSlChangeWatch &operator=(const CSlChangeWatch &) = delete;

    // Watches folder instead of the last one (empty: nothing); returns at once. Changes seen
    // before are dropped.
    void Watch(const QString &folder);
    // Runs fn on the watch's thread after every Watch asked for before it, so a listing that
    // starts through here starts only once its folder is watched: no change falls between.
    void Run(std::function<void()> fn);
    // True when the folder changed since the last call; clears the flag.
    bool TakeChanged() { return m_bChanged.exchange(false); }
    bool IsChangePending() const { return m_bChanged.load(); }

private:
    QThread m_thread;
    QObject *m_pContext = nullptr;                  // lives on m_thread
    std::unique_ptr<Platform::CFolderWatch> m_pWatch; // created, used and destroyed on m_thread
    std::atomic<quint64> m_nWanted{0};              // the newest Watch request (UI thread)
    quint64 m_nActive = 0;                          // the request the watch serves (m_thread)
    std::atomic_bool m_bChanged{false};
};
