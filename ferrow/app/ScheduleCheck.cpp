// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/ScheduleCheck.h"

#include "ferrow/engine/FwSettings.h"

ScheduleAction CheckSchedule(const CFwSettings &settings, const QDateTime &now, bool dialogVisible,
                             bool runActive, SScheduleState &state)
{
    if (!settings.m_nSchedule || !settings.m_nOnTray) {
        // Switching the schedule off also forgets a start that was still waiting.
        state.m_bPending = false;
        return ScheduleAction::None;
    }
    if (dialogVisible)
        return ScheduleAction::None;

    // The whole date, not the day of the month: a month in which the hour was missed must not
    // swallow the run on the same day of the next month.
    const QDate today = now.date();
    if (quint32(now.time().hour()) == settings.m_nHour && today != state.m_dateLastRun) {
        state.m_dateLastRun = today;
        state.m_bPending = true;
    }
    if (!state.m_bPending)
        return ScheduleAction::None;
    if (runActive)
        return ScheduleAction::Wait;
    state.m_bPending = false;
    return ScheduleAction::Start;
}
