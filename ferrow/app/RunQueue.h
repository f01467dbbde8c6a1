// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <optional>

// Runs asked for from outside the main dialog (the tray's menu, a second start, the schedule).
// One that comes while another run's window is open waits here and starts once that run has
// ended, so two runs never work at the same time.
class CRunQueue
{
public:
    // The backup set; a sheet's run is asked for by its tab index, which starts at 1 here.
    static constexpr int BACKUP_SET = 0;

    // A request that is already waiting is not added a second time.
    void Push(int request);
    // The next request to start, in the order asked; none while a run is active.
    std::optional<int> Next(bool runActive);
    bool IsEmpty() const { return m_aWaiting.isEmpty(); }

private:
    QList<int> m_aWaiting;
};
