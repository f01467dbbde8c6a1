// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/SlTreeEnumerator.h"

#include "common/FindData.h"
#include "common/platform/Errors.h"

#include <algorithm>

CSlTreeEnumerator::CSlTreeEnumerator(QObject *receiver, Callback callback)
    : m_pReceiver(receiver), m_fnCallback(std::move(callback)), m_pContext(new QObject)
{
    m_thread.setObjectName(QStringLiteral("tree enumeration"));
    m_pContext->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_pContext, &QObject::deleteLater);
    m_thread.start();
}

CSlTreeEnumerator::~CSlTreeEnumerator()
{
    m_bStop = true;
    m_thread.quit();
    m_thread.wait();
}

void CSlTreeEnumerator::Request(quint64 id, const QString &path)
{
    ++m_nPending;
    QMetaObject::invokeMethod(m_pContext, [this, id, path] {
        auto result = std::make_shared<Result>();
        result->nId = id;
        result->strPath = path;
        if (!m_bStop) {
            result->bOk = Platform::ListSubfolders(path, result->aRecords, &m_bStop);
            result->nError = result->bOk ? 0 : Platform::GetLastError();
            std::sort(result->aRecords.begin(), result->aRecords.end(),
                      [](const Platform::SubfolderRecord &a, const Platform::SubfolderRecord &b) {
                          return CompareNames(a.strName, b.strName) < 0;
                      });
        }
        if (m_bStop)
            return;
        // The receiver outlives this thread (the destructor waits for it); a call still queued
        // when the receiver goes is discarded with it.
        QMetaObject::invokeMethod(m_pReceiver, [this, result] {
            --m_nPending;
            m_fnCallback(result);
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}
