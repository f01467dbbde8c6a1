// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The frame's Back/Forward history of folders, for one run. A move through the history sets a
// flag until the tree reports the arrival, so arriving there adds nothing.
class CNavigationHistory
{
public:
    // A folder became current; recorded unless it came from Back/Forward or equals the entry
    // at the position. Recording drops every forward entry.
    void Add(const QString &path);
    bool CanGoBack() const { return m_nPos > 0; }
    bool CanGoForward() const { return m_nPos >= 0 && m_nPos < m_aPaths.size() - 1; }
    // The folder to navigate to; sets the move flag.
    QString Back();
    QString Forward();
    bool IsMoving() const { return m_bMoving; }
    int Position() const { return int(m_nPos); }
    const QStringList &Paths() const { return m_aPaths; }

private:
    QStringList m_aPaths;
    qsizetype m_nPos = -1;
    bool m_bMoving = false;
};
