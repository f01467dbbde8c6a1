// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/engine/FwFind.h"

#include "ferrow/engine/FwInfo.h"

#include <algorithm>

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

// Names [first, last) and entries [begin, end) of the list differ only in case, each side in
// code unit order. Exact namesakes pair first; the names left over then take the entries left
// over, smallest with smallest.
void PairCaseGroup(qsizetype first, qsizetype last, const CFwNameSource &nameAt, const CFwEntryList &list,
                   qsizetype begin, qsizetype end, std::vector<qint32> &partner)
{
    if (last - first == 1 && end - begin == 1) {
        partner[size_t(first)] = qint32(begin);
        return;
    }
    std::vector<bool> taken(size_t(end - begin), false);
    CFwNameBuffer nameBuffer;
    CFwNameBuffer targetBuffer;
    for (qsizetype i = first, j = begin; i < last && j < end;) {
        const QStringView name = nameAt(i, nameBuffer);
        const int order = name.compare(list.GetNameView(list.GetAt(j), targetBuffer), Qt::CaseSensitive);
        if (order == 0) {
            partner[size_t(i)] = qint32(j);
            taken[size_t(j - begin)] = true;
        }
        i += order <= 0;
        j += order >= 0;
    }
    qsizetype j = begin;
    for (qsizetype i = first; i < last; ++i) {
        if (partner[size_t(i)] >= 0)
            continue;
        while (j < end && taken[size_t(j - begin)])
            ++j;
        if (j == end)
            return;
        partner[size_t(i)] = qint32(j++);
    }
}

} // namespace

std::vector<qint32> PairSortedNames(qsizetype count, const CFwNameSource &nameAt, const CFwEntryList &list)
{
    std::vector<qint32> partner(size_t(count), -1);
    const auto targetAt = [&list](qsizetype j, CFwNameBuffer &buffer) {
        return list.GetNameView(list.GetAt(j), buffer);
    };
    const qsizetype targets = list.GetCount();
    CFwNameBuffer nameBuffer;
    CFwNameBuffer targetBuffer;
    CFwNameBuffer nextBuffer;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < count && j < targets) {
        const QStringView name = nameAt(i, nameBuffer);
        const QStringView target = targetAt(j, targetBuffer);
        if (!EqualsFolded(name, target)) {
            // Names that differ in more than case order as their folded forms do.
            if (CompareNames(name, target) < 0)
                ++i;
            else
                ++j;
            continue;
        }
        qsizetype last = i + 1;
        while (last < count && EqualsFolded(nameAt(last, nextBuffer), name))
            ++last;
        qsizetype end = j + 1;
        while (end < targets && EqualsFolded(targetAt(end, nextBuffer), target))
            ++end;
        PairCaseGroup(i, last, nameAt, list, j, end, partner);
        i = last;
        j = end;
    }
    return partner;
}

std::vector<qint32> PairSortedNames(const CFwEntryList &source, QStringList &dropped, const CFwEntryList &list)
{
    const qsizetype listed = source.GetCount();
    const qsizetype count = listed + dropped.size();
    const auto nameOf = [&](qsizetype k, CFwNameBuffer &buffer) -> QStringView {
        return k < listed ? source.GetNameView(source.GetAt(k), buffer) : QStringView(dropped[k - listed]);
    };
    if (dropped.isEmpty())
        return PairSortedNames(count, nameOf, list);
    std::sort(dropped.begin(), dropped.end(), [](QStringView a, QStringView b) { return CompareNames(a, b) < 0; });
    // Listed and dropped names merged into one CompareNames order.
    std::vector<qint32> order(static_cast<size_t>(count));
    for (qsizetype k = 0; k < count; ++k)
        order[size_t(k)] = qint32(k);
    std::inplace_merge(order.begin(), order.begin() + listed, order.end(), [&](qint32 a, qint32 b) {
        CFwNameBuffer bufferA;
        CFwNameBuffer bufferB;
        return CompareNames(nameOf(a, bufferA), nameOf(b, bufferB)) < 0;
    });
    const std::vector<qint32> paired = PairSortedNames(
        count, [&](qsizetype k, CFwNameBuffer &buffer) { return nameOf(order[size_t(k)], buffer); }, list);
    std::vector<qint32> partner(size_t(count), -1);
    for (size_t k = 0; k < order.size(); ++k)
        partner[size_t(order[k])] = paired[k];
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
    const qsizetype listed = m_srcEntries.GetCount();
    m_aPartner = PairSortedNames(m_srcEntries, m_aDroppedNames, m_dstEntries);
    for (qsizetype i = 0; i < listed; ++i) {
        CFwEntry &s = m_srcEntries.GetAt(i);
        const bool folder = s.IsWalkableDir();
        const qint32 found = m_aPartner[size_t(i)];
        // Only files keep their twin for the file operations.
        if (folder)
            m_aPartner[size_t(i)] = -1;
        if (folder && !pairsFolders)
            continue;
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
            t.m_dwAttributes |= ATTR_MARK;
        } else if (!(options & OPT_OVERWRITE_ONLY)
                   && ((options & OPT_NO_OVERWRITE) || op == OP_UPDATE || op == OP_SYNC)) {
            s.m_dwAttributes |= ATTR_MARK;
        }
        if (op == OP_SYNC && (s.m_dwAttributes & ATTR_MARK) && (m_nMaskFlags & (MF_INCL_FILES | MF_EXCL_FILES))) {
            if (!MatchMasks(m_srcEntries.GetName(s), MF_INCL_FILES))
                s.m_dwAttributes &= ~ATTR_MARK;
        }
    }
    // Sync keeps the target twins of names the filters dropped.
    if (op == OP_SYNC) {
        for (size_t k = size_t(listed); k < m_aPartner.size(); ++k) {
            if (m_aPartner[k] >= 0)
                m_dstEntries.GetAt(m_aPartner[k]).m_dwAttributes |= ATTR_MARK;
        }
    }
    m_aPartner.resize(size_t(listed));
}
