// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/RunQueue.h"

void CRunQueue::Push(int request)
{
    // A duplicate keeps its first place in line rather than moving to the end.
    if (!m_aWaiting.contains(request))
        m_aWaiting.append(request);
}

std::optional<int> CRunQueue::Next(bool runActive)
{
    // While a run is active the head of the line stays waiting.
    if (runActive || m_aWaiting.isEmpty())
        return std::nullopt;
    return m_aWaiting.takeFirst();
}
