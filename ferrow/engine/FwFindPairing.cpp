// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwFind.h"

#include "ferrow/engine/FwInfo.h"

#include <algorithm>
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

void CNameIndex::Build(const CFwEntryList &list)
{
    const size_t count = size_t(list.GetCount());
    const size_t buckets = std::bit_ceil(std::max<size_t>(16, count * 2));
    m_nMask = buckets - 1;
    m_aHeads.assign(buckets, -1);
    m_aNext.assign(count, -1);
    // Backwards, so each bucket's chain runs in listing order.
    for (size_t i = count; i-- > 0;) {
        const size_t bucket = FoldedHash(list.GetNameView(list.GetAt(qsizetype(i)))) & m_nMask;
        m_aNext[i] = m_aHeads[bucket];
        m_aHeads[bucket] = qint32(i);
    }
}

qint32 CNameIndex::FindExact(const CFwEntryList &list, QStringView name) const
{
    for (qint32 i = m_aHeads[FoldedHash(name) & m_nMask]; i >= 0; i = m_aNext[size_t(i)]) {
        if (list.GetNameView(list.GetAt(i)) == name)
            return i;
    }
    return -1;
}

std::vector<qint32> CNameIndex::Pair(const CFwEntryList &list, const std::vector<QStringView> &names) const
{
    std::vector<qint32> partner(names.size(), -1);
    if (m_aHeads.empty() || list.IsEmpty())
        return partner;
    std::vector<bool> taken(size_t(list.GetCount()), false);
    std::vector<qint32> rest;
    for (size_t i = 0; i < names.size(); ++i) {
        const qint32 found = FindExact(list, names[i]);
        if (found >= 0 && !taken[size_t(found)]) {
            partner[i] = found;
            taken[size_t(found)] = true;
        } else {
            rest.push_back(qint32(i));
        }
    }
    // Each remaining name, in code unit order, takes the smallest free name that differs
    // only in case.
    std::sort(rest.begin(), rest.end(), [&names](qint32 a, qint32 b) {
        return names[size_t(a)].compare(names[size_t(b)], Qt::CaseSensitive) < 0;
    });
    for (const qint32 i : rest) {
        const QStringView name = names[size_t(i)];
        qint32 best = -1;
        for (qint32 j = m_aHeads[FoldedHash(name) & m_nMask]; j >= 0; j = m_aNext[size_t(j)]) {
            if (taken[size_t(j)])
                continue;
            const QStringView candidate = list.GetNameView(list.GetAt(j));
            if (EqualsFolded(candidate, name)
                && (best < 0 || candidate.compare(list.GetNameView(list.GetAt(best)), Qt::CaseSensitive) < 0))
                best = j;
        }
        if (best >= 0) {
            partner[size_t(i)] = best;
            taken[size_t(best)] = true;
        }
    }
    return partner;
}

// Marks the source entries to act on and the target entries that have a source twin, and
// remembers each source file's twin.
void CFwFind::PairEntries()
{
    const int op = m_pInfo->m_nOpMode;
    const quint32 options = m_pInfo->m_nOptions;
    const bool pairsFolders = op == OP_SYNC || op == OP_COMPARE;
    // Every source name claims its exact namesake: folders that take no part and names the
    // filters dropped too, so no other name can take it for a different-case twin.
    std::vector<QStringView> names;
    names.reserve(size_t(m_srcEntries.GetCount() + m_aDroppedNames.size()));
    for (const CFwEntry &s : std::as_const(m_srcEntries))
        names.push_back(m_srcEntries.GetNameView(s));
    for (const QString &name : std::as_const(m_aDroppedNames))
        names.push_back(name);
    m_nameIndex.Build(m_dstEntries);
    const std::vector<qint32> twin = m_nameIndex.Pair(m_dstEntries, names);

    m_aPartner.assign(size_t(m_srcEntries.GetCount()), -1);
    for (qsizetype i = 0; i < m_srcEntries.GetCount(); ++i) {
        CFwEntry &s = m_srcEntries.GetAt(i);
        const bool folder = s.IsWalkableDir();
        if (folder && !pairsFolders)
            continue;
        const qint32 found = twin[size_t(i)];
        if (found >= 0) {
            CFwEntry &t = m_dstEntries.GetAt(found);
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
                m_aPartner[size_t(i)] = found;
            t.m_dwAttributes |= ATTR_MARK;
        } else if (!(options & OPT_OVERWRITE_ONLY)
                   && ((options & OPT_NO_OVERWRITE) || op == OP_UPDATE || op == OP_SYNC)) {
            s.m_dwAttributes |= ATTR_MARK;
        }
        if (op == OP_SYNC && (s.m_dwAttributes & ATTR_MARK) && (m_nMaskFlags & (MF_INCL_FILES | MF_EXCL_FILES))) {
            const QStringView name = m_srcEntries.GetNameView(s);
            if (!MatchMasks(QString::fromRawData(name.data(), name.size()), MF_INCL_FILES))
                s.m_dwAttributes &= ~ATTR_MARK;
        }
    }
    // Sync keeps the target twins of names the filters dropped.
    if (op == OP_SYNC) {
        for (size_t k = size_t(m_srcEntries.GetCount()); k < twin.size(); ++k) {
            if (twin[k] >= 0)
                m_dstEntries.GetAt(twin[k]).m_dwAttributes |= ATTR_MARK;
        }
    }
}
