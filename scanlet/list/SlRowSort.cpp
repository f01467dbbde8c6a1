// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlRowSort.h"

#include "common/FindFiles.h"
#include "scanlet/list/SlColumns.h"
#include "scanlet/sizes/TreeSize.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

namespace {

// The natural-order keys of all names, one buffer for the lot: a name order compares keys
// unit by unit instead of parsing both names' digit runs in each of its n log n comparisons.
class CNameKeys
{
public:
    explicit CNameKeys(const CFindFiles &list)
    {
        m_aStart.reserve(size_t(list.GetCount()) + 1);
        size_t units = 0;
        for (const CFindData &entry : list)
            units += size_t(entry.GetNameView().size()) + 1;
        m_strKeys.reserve(units); // a key is about as long as its name
        for (const CFindData &entry : list) {
            m_aStart.push_back(quint32(m_strKeys.size()));
            AppendNaturalKey(entry.GetNameView(), m_strKeys);
        }
        m_aStart.push_back(quint32(m_strKeys.size()));
    }
    // CompareNaturalNoCase of the two entries' names.
    int Compare(const CFindFiles &list, quint32 a, quint32 b) const
    {
        if (const int byKey = Key(a).compare(Key(b)))
            return byKey;
        return CompareNaturalNoCase(list.GetAt(a).GetNameView(), list.GetAt(b).GetNameView());
    }

private:
    std::u16string_view Key(quint32 entry) const
    {
        return std::u16string_view(m_strKeys).substr(m_aStart[entry], m_aStart[entry + 1] - m_aStart[entry]);
    }

    std::u16string m_strKeys;
    std::vector<quint32> m_aStart;
};

} // namespace

SlRowOrder SortRows(const CFindFiles &list, int columnKey, bool directionFlag, const CFolderSizeRows *folders)
{
    SlRowOrder order(size_t(list.GetCount()));
    std::iota(order.begin(), order.end(), quint32(0));
    const ColumnInfo &column = GetColumnInfo(columnKey);
    g_nSortKey = column.nSortKey;
    g_bSortDescending = directionFlag != column.bReversed;
    g_bSortNaturalNames = true;
    const bool sized = folders && folders->aFolderKB.size() == order.size()
        && folders->aUsePercents.size() == order.size();
    const bool byUse = columnKey == CK_USE && sized;
    const bool byFolderKB = column.nSortKey == SORT_SIZE && sized;
    const bool hasOrder = column.nSortKey != 0 || byUse;
    if (column.nSortKey == SORT_NAME && !byUse) {
        const CNameKeys keys(list);
        const bool descending = g_bSortDescending;
        // Folders first in one pass, so the comparisons read only the keys, not the entries
        // scattered over the listing.
        const auto files = std::stable_partition(order.begin(), order.end(),
                                                 [&](quint32 entry) { return list.GetAt(entry).IsDirectory(); });
        const auto byName = [&](quint32 ia, quint32 ib) {
            const int compared = keys.Compare(list, ia, ib);
            return descending ? compared > 0 : compared < 0;
        };
        std::stable_sort(order.begin(), files, byName);
        std::stable_sort(files, order.end(), byName);
        return order;
    }
    std::stable_sort(order.begin(), order.end(), [&](quint32 ia, quint32 ib) {
        const CFindData &a = list.GetAt(ia);
        const CFindData &b = list.GetAt(ib);
        const bool folderA = a.IsDirectory();
        if (folderA != b.IsDirectory())
            return folderA;
        const auto before = [](auto x, auto y) { return g_bSortDescending ? x > y : x < y; };
        if (byUse && folders->aUsePercents[ia] != folders->aUsePercents[ib])
            return before(folders->aUsePercents[ia], folders->aUsePercents[ib]);
        // A folder's size is its kilobytes, kept beside the listing; equal ones go by name.
        if (byFolderKB && folderA && folders->aFolderKB[ia] != folders->aFolderKB[ib])
            return before(folders->aFolderKB[ia], folders->aFolderKB[ib]);
        return hasOrder && a.SortCompare(a, b) < 0;
    });
    return order;
}
