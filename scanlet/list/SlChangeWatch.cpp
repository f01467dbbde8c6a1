// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlChangeWatch.h"

#include "common/platform/FolderWatch.h"

CSlChangeWatch::CSlChangeWatch()
{
    m_thread.setObjectName(QStringLiteral("list change watch"));
    m_pContext = new QObject;
    m_pContext->moveToThread(&m_thread);
    m_thread.start();
}

CSlChangeWatch::~CSlChangeWatch()
{
    QMetaObject::invokeMethod(m_pContext, [this] { m_pWatch.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_pContext;
}

void CSlChangeWatch::Watch(const QString &folder)
{
    const quint64 request = ++m_nWanted;
    m_bChanged.store(false);
    QMetaObject::invokeMethod(m_pContext, [this, folder, request] {
        if (!m_pWatch) {
            m_pWatch = std::make_unique<Platform::CFolderWatch>();
            m_pWatch->SetCallback([this](const QString &, Platform::FolderEvent, const QString &,
                                         const QString &, bool) {
                // Events of a folder given up meanwhile do not count for the new one.
                if (m_nActive == m_nWanted.load())
                    m_bChanged.store(true);
            });
        }
        m_pWatch->Clear();
        m_pWatch->TakeChanged(); // drops what the old folder queued
        m_nActive = request;
        if (!folder.isEmpty())
            m_pWatch->AddFolder(folder); // a folder that cannot be watched stays unwatched
    });
}

void CSlChangeWatch::Run(std::function<void()> fn)
{
    QMetaObject::invokeMethod(m_pContext, std::move(fn));
}
