// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>

class CFwSettings;

// What the once-a-second timer remembers between ticks.
struct SScheduleState {
    QDate m_dateLastRun;      // the day the backup set last fell due; null at start
    bool m_bPending = false;  // fell due while a run was going; starts once that run ends
};

enum class ScheduleAction { None, Start, Wait };

// The daily backup falls due once per date in the hour Hour, only while Schedule and OnTray are
// set and the main dialog is hidden. Two runs must never work at once, so a start that falls due
// during a run waits for it to end instead of being dropped. Updates state.
ScheduleAction CheckSchedule(const CFwSettings &settings, const QDateTime &now, bool dialogVisible,
                             bool runActive, SScheduleState &state);
