// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwFind.h"

#include "ferrow/engine/FwInfo.h"

#include <bit>

namespace {

char16_t FoldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

bool EqualsFolded(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y && FoldAscii(x) != FoldAscii(y))
            return false;
    }
    return true;
}

} // namespace

size_t CNameIndex::FoldedHash(QStringView name)
{
    // FNV-1a over the folded code units.
    quint64 hash = 14695981039346656037ULL;
    for (QChar c : name) {
        hash ^= FoldAscii(c.unicode());
        hash *= 1099511628211ULL;
    }
    return size_t(hash ^ (hash >> 29));
}

void CNameIndex::Build(const CFindFiles &list)
{
    const size_t count = size_t(list.GetCount());
    const size_t buckets = std::bit_ceil(std::max<size_t>(16, count * 2));
    m_nMask = buckets - 1;
    m_aHeads.assign(buckets, -1);
    m_aNext.assign(count, -1);
    // Backwards, so each bucket's chain runs in listing order.
    for (size_t i = count; i-- > 0;) {
        const size_t bucket = FoldedHash(list.GetAt(qsizetype(i)).GetNameView()) & m_nMask;
        m_aNext[i] = m_aHeads[bucket];
        m_aHeads[bucket] = qint32(i);
    }
}

qsizetype CNameIndex::Find(const CFindFiles &list, QStringView name) const
{
    if (m_aHeads.empty())
        return -1;
    qsizetype firstFolded = -1;
    for (qint32 i = m_aHeads[FoldedHash(name) & m_nMask]; i >= 0; i = m_aNext[size_t(i)]) {
        const CFindData &entry = list.GetAt(i);
        if (entry.m_dwAttributes & ATTR_MARK)
            continue;
        const QStringView candidate = entry.GetNameView();
        if (candidate == name)
            return i;
        if (firstFolded < 0 && EqualsFolded(candidate, name))
            firstFolded = i;
    }
    return firstFolded;
}

// Marks the source entries to act on and the target entries that have a source twin, and
// remembers each source file's twin.
void CFwFind::PairEntries()
{
    const int op = m_pInfo->m_nOpMode;
    const quint32 options = m_pInfo->m_nOptions;
    const bool pairsFolders = op == OP_SYNC || op == OP_COMPARE;
    m_nameIndex.Build(m_dstList);
    m_aPartner.assign(size_t(GetCount()), -1);
    for (qsizetype i = 0; i < GetCount(); ++i) {
        CFindData &s = GetAt(i);
        const bool folder = s.IsWalkableDir();
        if (folder && !pairsFolders)
            continue;
        const qsizetype found = m_nameIndex.Find(m_dstList, s.GetNameView());
        if (found >= 0) {
            CFindData &t = m_dstList.GetAt(found);
            if (folder) {
                if (op == OP_COMPARE)
                    s.m_dwAttributes |= ATTR_MARK;
            } else if (!(options & OPT_NO_OVERWRITE)) {
                const bool mark = (op == OP_UPDATE || op == OP_SYNC)
                    ? CompareTimes(s.m_ftLastWrite, t.m_ftLastWrite) > 0
                    : (op == OP_COMPARE || (options & OPT_OVERWRITE_ONLY));
                if (mark)
                    s.m_dwAttributes |= ATTR_MARK;
            }
            if (!folder)
                m_aPartner[size_t(i)] = qint32(found);
            t.m_dwAttributes |= ATTR_MARK;
        } else if (!(options & OPT_OVERWRITE_ONLY)
                   && ((options & OPT_NO_OVERWRITE) || op == OP_UPDATE || op == OP_SYNC)) {
            s.m_dwAttributes |= ATTR_MARK;
        }
        if (op == OP_SYNC && (s.m_dwAttributes & ATTR_MARK) && (m_nMaskFlags & (MF_INCL_FILES | MF_EXCL_FILES))) {
            const QStringView name = s.GetNameView();
            if (!MatchMasks(QString::fromRawData(name.data(), name.size()), MF_INCL_FILES))
                s.m_dwAttributes &= ~ATTR_MARK;
        }
    }
    ClaimDroppedTwins();
}

void CFwFind::ClaimDroppedTwins()
{
    for (const QString &name : std::as_const(m_aDroppedNames)) {
        const qsizetype found = m_nameIndex.Find(m_dstList, name);
        if (found >= 0)
            m_dstList.GetAt(found).m_dwAttributes |= ATTR_MARK;
    }
}
