// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <vector>

// Makes elements sortable without moving them: a sort links them into a chain through
// m_pPrev/m_pNext and the caller walks m_pNext from the returned head.
template<typename T>
class CSortObject
{
public:
    virtual ~CSortObject() = default;
    // Negative: a before b. Reads only the two elements and the thread's sort settings.
    virtual int SortCompare(const T &a, const T &b) const = 0;

    T *m_pPrev = nullptr;
    T *m_pNext = nullptr;
};

// Links count elements of array in sorted order and returns the head (null when count is 0).
// Stable: equal elements keep their array order. The array itself is never reordered.
template<typename T>
T *SortChain(T *array, qsizetype count)
{
    if (count <= 0)
        return nullptr;
    std::vector<T *> order;
    order.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        order.push_back(array + i);
    std::stable_sort(order.begin(), order.end(),
                     [](const T *a, const T *b) { return a->SortCompare(*a, *b) < 0; });
    for (size_t i = 0; i < order.size(); ++i) {
        order[i]->m_pPrev = i > 0 ? order[i - 1] : nullptr;
        order[i]->m_pNext = i + 1 < order.size() ? order[i + 1] : nullptr;
    }
    return order.front();
}
