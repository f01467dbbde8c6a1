// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/archive/SlFileMask.h"

#include "common/PathText.h"

#include <QRegularExpression>

void CSlFileMask::SetMask(const std::optional<QString> &text)
{
    // Every call first turns the mask off. A null text clears only the text and keeps the old
    // tokens, so Toggle can turn them on again.
    m_bActive = false;
    if (!text) {
        m_strText.clear();
        return;
    }
    m_strText = *text;
    m_aTokens.clear();
    m_anClasses.clear();
    const QStringList parts = text->split(QRegularExpression(QStringLiteral("[ ;]")), Qt::SkipEmptyParts);
    for (QString token : parts) {
        // Only a class of exactly 1 (no wildcard and no path character) is lowercased, for the
        // case-blind fragment match.
        const int tokenClass = ClassifyMask(token);
        if (tokenClass == 1)
            MakeLower(token);
        m_aTokens.append(token);
        // Tokens and classes are appended together, so index i of both lists always describes the
        // same token.
        m_anClasses.append(tokenClass);
    }
    m_bActive = !m_aTokens.isEmpty();
}

bool CSlFileMask::Toggle()
{
    if (!m_bActive && m_aTokens.isEmpty())
        return false;
    m_bActive = !m_bActive;
    return true;
}

bool CSlFileMask::Accept(const QString &name, bool isFolder) const
{
    if (isFolder || !m_bActive)
        return true;
    // A file passes on the first token for which PathMatch returns 0; with no match it is
    // rejected.
    for (qsizetype i = 0; i < m_aTokens.size(); ++i)
        if (PathMatch(name, m_aTokens[i], false, m_anClasses[i]) == 0)
            return true;
    return false;
}
