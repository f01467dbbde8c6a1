// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/TargetLister.h"

#include "common/FindFiles.h"
#include "common/platform/Errors.h"

CTargetLister::~CTargetLister()
{
    {
        const std::lock_guard lock(m_mutex);
        m_bQuit = true;
    }
    m_wake.notify_all();
    wait();
}

void CTargetLister::Start(CFindFiles &list, const QString &path, quintptr connection, quint32 flags,
                          const std::atomic_int *cancel)
{
    {
        const std::lock_guard lock(m_mutex);
        m_pList = &list;
        m_strPath = path;
        m_hConnect = connection;
        m_nFlags = flags;
        m_pCancel = cancel;
        m_bDone = false;
    }
    if (!isRunning())
        start();
    m_wake.notify_all();
}

bool CTargetLister::Wait()
{
    std::unique_lock lock(m_mutex);
    if (m_pList)
        return ListHere(lock);
    m_wake.wait(lock, [this] { return m_bDone; });
    if (!m_bListed)
        Platform::SetLastError(m_nError);
    return m_bListed;
}

// On a busy machine the thread may not have had its turn by the time the source is listed:
// waiting for it would cost a scheduling delay a folder, and listing here costs nothing more.
bool CTargetLister::ListHere(std::unique_lock<std::mutex> &lock)
{
    CFindFiles *list = m_pList;
    m_pList = nullptr; // the thread leaves it alone now
    lock.unlock();
    return list->ListFolder(m_strPath, m_hConnect, m_nFlags, m_pCancel);
}

void CTargetLister::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_bQuit || m_pList; });
        if (m_bQuit)
            return;
        CFindFiles *list = m_pList;
        m_pList = nullptr; // taken: Wait no longer lists it itself
        const QString path = m_strPath;
        const quintptr connection = m_hConnect;
        const quint32 flags = m_nFlags;
        const std::atomic_int *cancel = m_pCancel;
        lock.unlock();
        const bool listed = list->ListFolder(path, connection, flags, cancel);
        const quint32 error = listed ? 0 : Platform::GetLastError();
        lock.lock();
        m_bListed = listed;
        m_nError = error;
        m_bDone = true;
        m_wake.notify_all();
    }
}
