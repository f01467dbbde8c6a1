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
    m_wake.wait(lock, [this] { return m_bDone; });
    if (!m_bListed)
        Platform::SetLastError(m_nError);
    return m_bListed;
}

void CTargetLister::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_bQuit || m_pList; });
        if (m_bQuit)
            return;
        CFindFiles *list = m_pList;
        const QString path = m_strPath;
        const quintptr connection = m_hConnect;
        const quint32 flags = m_nFlags;
        const std::atomic_int *cancel = m_pCancel;
        lock.unlock();
        const bool listed = list->ListFolder(path, connection, flags, cancel);
        const quint32 error = listed ? 0 : Platform::GetLastError();
        lock.lock();
        m_pList = nullptr;
        m_bListed = listed;
        m_nError = error;
        m_bDone = true;
        m_wake.notify_all();
    }
}
