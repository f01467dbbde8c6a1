// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwFind.h"

#include "common/PathText.h"
#include "ferrow/engine/FwInfo.h"
#include "ferrow/engine/FwSettings.h"

namespace {

bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// Two seconds in file-time units: the resolution some file systems keep.
constexpr qint64 ROUND_TIME_UNITS = 20000000;

} // namespace

void CFwFind::ParseMasks(const QString &text, bool include)
{
    qsizetype cursor = 0;
    for (QString token = NextToken(text, cursor); !token.isEmpty(); token = NextToken(text, cursor)) {
        QStringList *list = nullptr;
        quint32 flag = 0;
        if (IsSeparator(token.front())) {
            token.remove(0, 1);
            // "\docs\sub" and "/docs/sub" name the same folder; sub-paths are matched
            // against '/'-joined paths, and "docs/" is the folder docs.
            ToForwardSlashes(token);
            while (token.endsWith(u'/'))
                token.chop(1);
            if (token.isEmpty()) {
                if (!include)
                    m_nMaskFlags |= MF_SKIP_ROOT_FILES;
                continue;
            }
            // Included sub-paths are walked directly: one with ".." would lead the walk (and a
            // Delete or Move) out of the source tree.
            if (token.split(u'/').contains(u".."))
                continue;
            list = include ? &m_aInclPaths : &m_aExclPaths;
            flag = include ? MF_INCL_PATHS : MF_EXCL_PATHS;
        } else if (IsSeparator(token.back())) {
            token.chop(1);
            list = include ? &m_aInclDirs : &m_aExclDirs;
            flag = include ? MF_INCL_DIRS : MF_EXCL_DIRS;
        } else {
            if (token.front() == u'.')
                token.prepend(u'*');
            list = include ? &m_aInclFiles : &m_aExclFiles;
            flag = include ? MF_INCL_FILES : MF_EXCL_FILES;
        }
        if (token.isEmpty())
            continue;
        list->append(token);
        m_nMaskFlags |= flag;
    }
}

bool CFwFind::MatchMasks(const QString &name, quint32 kind) const
{
    const QStringList *include = &m_aInclFiles;
    const QStringList *exclude = &m_aExclFiles;
    if (kind == MF_INCL_DIRS) {
        include = &m_aInclDirs;
        exclude = &m_aExclDirs;
    } else if (kind == MF_INCL_PATHS) {
        include = &m_aInclPaths;
        exclude = &m_aExclPaths;
    }
    const auto matches = [&](const QString &mask) {
        return kind == MF_INCL_FILES ? PathMatch(name, mask, false, 0) == 0 : WildMatch(name, mask, true) == 0;
    };
    if (m_nMaskFlags & (kind * 2)) {
        for (const QString &mask : *exclude) {
            if (matches(mask))
                return false;
        }
    }
    // Included sub-paths are no filter: Run visits them directly.
    if ((m_nMaskFlags & kind) && kind != MF_INCL_PATHS) {
        for (const QString &mask : *include) {
            if (matches(mask))
                return true;
        }
        return false;
    }
    return true;
}

bool CFwFind::AcceptEntry(CFindData &entry)
{
    const quint32 options = m_pInfo->m_nOptions;
    if ((entry.m_dwAttributes & FILE_ATTRIBUTE_HIDDEN) && !(options & OPT_HIDDEN)) {
        DropEntry(entry);
        return false;
    }
    // A link to a folder is never walked, so it is filtered like a file.
    if (entry.IsWalkableDir())
        return true;
    if ((options & OPT_MODIFIED_AFTER) && CompareTimes(entry.m_ftLastWrite, m_pInfo->m_ftModifiedAfter) <= 0) {
        DropEntry(entry);
        return false;
    }
    if (options & OPT_BY_SIZE) {
        const quint32 mode = m_pInfo->m_nBySizeMode;
        const quint64 size = entry.m_nFileSize;
        const bool keep = (mode & BYSIZE_EQUAL) ? size == m_nSizeLimit
            : (mode & BYSIZE_SMALLER)           ? size < m_nSizeLimit
                                                : size > m_nSizeLimit;
        if (!keep) {
            DropEntry(entry);
            return false;
        }
    }
    // Sync applies its file masks after pairing, so an excluded file still claims its twin.
    if (m_pInfo->m_nOpMode == OP_SYNC || !(m_nMaskFlags & (MF_INCL_FILES | MF_EXCL_FILES)))
        return true;
    const QStringView name = entry.GetNameView();
    return MatchMasks(QString::fromRawData(name.data(), name.size()), MF_INCL_FILES);
}

// A filtered-out name still owns its exact namesake in the target, so no name differing only
// in case is paired with it; Sync also keeps that namesake, as it keeps the twins of names the
// masks exclude.
void CFwFind::DropEntry(const CFindData &entry)
{
    if (m_bHasTarget)
        m_aDroppedNames.append(entry.GetName());
}

int CFwFind::CompareTimes(quint64 a, quint64 b) const
{
    if (a == b)
        return 0;
    if (!FwSettings().m_nRoundFileTime)
        return a < b ? -1 : 1;
    const qint64 d = qint64(a - b);
    if (d >= ROUND_TIME_UNITS)
        return 1;
    if (d <= -ROUND_TIME_UNITS)
        return -1;
    return 0;
}
