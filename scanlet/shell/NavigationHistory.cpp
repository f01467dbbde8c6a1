// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/shell/NavigationHistory.h"

void CNavigationHistory::Add(const QString &path)
{
    if (m_bMoving || path.isEmpty()) {
        m_bMoving = false;
        return;
    }
    // Paths are case-sensitive here, so only the same folder counts as the same entry.
    if (m_nPos >= 0 && m_nPos < m_aPaths.size() && m_aPaths[m_nPos] == path)
        return;
    ++m_nPos;
    m_aPaths.resize(m_nPos);
    m_aPaths.append(path);
}

QString CNavigationHistory::Back()
{
    if (!CanGoBack())
        return {};
    m_bMoving = true;
    return m_aPaths[--m_nPos];
}

QString CNavigationHistory::Forward()
{
    if (!CanGoForward())
        return {};
    m_bMoving = true;
    return m_aPaths[++m_nPos];
}
