// SPDX-License-Identifier: GPL-3.0-or-later
#include "scanlet/list/SlRowSort.h"

#include "common/FindFiles.h"
#include "scanlet/list/SlColumns.h"

#include <algorithm>
#include <numeric>

SlRowOrder SortRows(const CFindFiles &list, int columnKey, bool directionFlag, const SlUseValues *use)
{
    SlRowOrder order(size_t(list.GetCount()));
    std::iota(order.begin(), order.end(), quint32(0));
    const ColumnInfo &column = GetColumnInfo(columnKey);
    g_nSortKey = column.nSortKey;
    g_bSortDescending = directionFlag != column.bReversed;
    g_bSortNaturalNames = true;
    const bool byUse = columnKey == CK_USE && use && use->size() == order.size();
    const bool hasOrder = column.nSortKey != 0 || byUse;
    std::stable_sort(order.begin(), order.end(), [&](quint32 ia, quint32 ib) {
        const CFindData &a = list.GetAt(ia);
        const CFindData &b = list.GetAt(ib);
        const bool folderA = a.IsDirectory();
        if (folderA != b.IsDirectory())
            return folderA;
        if (byUse && (*use)[ia] != (*use)[ib])
            return g_bSortDescending ? (*use)[ia] > (*use)[ib] : (*use)[ia] < (*use)[ib];
        return hasOrder && a.SortCompare(a, b) < 0;
    });
    return order;
}
