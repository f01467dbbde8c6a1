// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The list's file mask: tokens split at blanks and semicolons. A token without wildcard or
// path character matches a fragment of the base name in any case; any other token matches
// part by part with wildcards. Folders always pass.
class CSlFileMask
{
public:
    // Replaces the tokens; none (or a text without tokens) leaves the mask inactive.
    void SetMask(const std::optional<QString> &text);
    // Turns an existing mask on or off; false when there are no tokens to turn on.
    bool Toggle();

    bool IsActive() const { return m_bActive; }
    bool HasTokens() const { return !m_aTokens.isEmpty(); }
    const QString &Text() const { return m_strText; }
    bool Accept(const QString &name, bool isFolder) const;

private:
    QString m_strText;
    QStringList m_aTokens;
    QList<int> m_anClasses; // 0x1 always; 0x2 wildcard; 0x4 '.', '/', ':' or '\'
    bool m_bActive = false;
};
