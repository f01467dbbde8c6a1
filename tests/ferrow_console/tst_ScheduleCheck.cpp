// SPDX-License-Identifier: GPL-3.0-or-later
#include "ferrow/app/ScheduleCheck.h"
#include "ferrow/engine/FwSettings.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Registers ScheduleAction with Qt's meta-type system, so tick_data() can use it as a column type
// and tick() can read it back with QFETCH.
Q_DECLARE_METATYPE(ScheduleAction)

namespace {

// Builds settings with the backup due at the given hour. Both flags default to on, so the schedule
// is active unless a data row turns one of them off to show that that flag alone blocks a start.
CFwSettings ScheduleAt(quint32 hour, bool onTray = true, bool schedule = true)
{
    CFwSettings settings;
    settings.m_nOnTray = onTray;
    settings.m_nSchedule = schedule;
    settings.m_nHour = hour;
    return settings;
}

QDateTime At(const char *text)
{
    // The check only reads date and hour; UTC keeps the walk through a day fast.
    QDateTime time = QDateTime::fromString(QLatin1String(text), u"yyyy-MM-dd hh:mm:ss"_s);
    // Keeps the parsed fields as written and marks them as UTC, so "03:00:00" in the text is hour
    // 3 to the check, with no local offset or daylight shift.
    time.setTimeSpec(Qt::UTC);
    return time;
}

} // namespace

class tst_ScheduleCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tick_data();
    void tick();
    void hiddenThroughTheHour();
    void startWaitsForRunningRun();
};

// Each row holds the inputs of one CheckSchedule call (the two flags, the clock, dialog
// visibility, whether a run is active, the stored state) and the action it must return with the
// state it must leave behind.
void tst_ScheduleCheck::tick_data()
{
    QTest::addColumn<bool>("onTray");
    QTest::addColumn<bool>("schedule");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("runActive");
    QTest::addColumn<QDate>("lastRun");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<ScheduleAction>("action");
    QTest::addColumn<QDate>("lastRunAfter");
    QTest::addColumn<bool>("pendingAfter");

    const QDate today(2026, 3, 16);
    const QDate yesterday = today.addDays(-1);
    const QDateTime due = At("2026-03-16 03:00:00");
    // Hour 3 throughout.
    QTest::newRow("due") << true << true << due << false << false << QDate() << false
                         << ScheduleAction::Start << today << false;
    // 03:59:59 is still hour 3, so a start is due, and the stored date moves from yesterday to
    // today.
    QTest::newRow("due late in the hour") << true << true << At("2026-03-16 03:59:59") << false << false
                                          << yesterday << false << ScheduleAction::Start << today << false;
    QTest::newRow("before the hour") << true << true << At("2026-03-16 02:59:59") << false << false
                                     << yesterday << false << ScheduleAction::None << yesterday << false;
    // 04:00:00 is hour 4: outside the hour nothing starts and the stored date is left alone.
    QTest::newRow("after the hour") << true << true << At("2026-03-16 04:00:00") << false << false
                                    << yesterday << false << ScheduleAction::None << yesterday << false;
    QTest::newRow("already ran today") << true << true << due << false << false << today << false
                                       << ScheduleAction::None << today << false;
    // The stored date is compared as a whole date, not by day of the month: 2026-02-16 is not
    // today, so the start goes ahead.
    QTest::newRow("same day last month") << true << true << due << false << false << QDate(2026, 2, 16)
                                         << false << ScheduleAction::Start << today << false;
    QTest::newRow("dialog visible") << true << true << due << true << false << yesterday << false
                                    << ScheduleAction::None << yesterday << false;
    QTest::newRow("not on tray") << false << true << due << false << false << yesterday << false
                                 << ScheduleAction::None << yesterday << false;
    QTest::newRow("schedule off") << true << false << due << false << false << yesterday << false
                                  << ScheduleAction::None << yesterday << false;
    // With the schedule off, a pending start is cleared without running, even at 05:00 when
    // nothing else is due.
    QTest::newRow("schedule off drops a waiting start") << true << false << At("2026-03-16 05:00:00")
                                                        << false << false << today << true
                                                        << ScheduleAction::None << today << false;
    // While a run is active the check returns Wait, records today and sets the pending flag. The
    // flag carries the start past the end of the hour, and the date stops a second start that day.
    QTest::newRow("due during a run") << true << true << due << false << true << yesterday << false
                                      << ScheduleAction::Wait << today << true;
    // At 04:30, outside the hour, a pending start still fires once no run is active, and the flag
    // is cleared.
    QTest::newRow("waiting start after the run") << true << true << At("2026-03-16 04:30:00") << false
                                                 << false << today << true << ScheduleAction::Start
                                                 << today << false;
    // A visible dialog holds back the pending start: None, with the flag still set for a later
    // tick.
    QTest::newRow("waiting start, dialog shown") << true << true << At("2026-03-16 04:30:00") << true
                                                 << false << today << true << ScheduleAction::None
                                                 << today << true;
}

void tst_ScheduleCheck::tick()
{
    QFETCH(bool, onTray);
    QFETCH(bool, schedule);
    QFETCH(QDateTime, now);
    QFETCH(bool, visible);
    QFETCH(bool, runActive);
    QFETCH(QDate, lastRun);
    QFETCH(bool, pending);
    QFETCH(ScheduleAction, action);
    QFETCH(QDate, lastRunAfter);
    QFETCH(bool, pendingAfter);

    // CheckSchedule takes the state by reference and updates it, so the next two comparisons read
    // what this one call changed.
    SScheduleState state{lastRun, pending};
    QCOMPARE(CheckSchedule(ScheduleAt(3, onTray, schedule), now, visible, runActive, state), action);
    QCOMPARE(state.m_dateLastRun, lastRunAfter);
    QCOMPARE(state.m_bPending, pendingAfter);
}

// Running hidden from 02:59 with the backup at 03:00: one start that day, shown or not, and one
// again the next day.
void tst_ScheduleCheck::hiddenThroughTheHour()
{
    // One state object is shared by every tick, as a running program would keep it between timer
    // calls.
    const CFwSettings settings = ScheduleAt(3);
    SScheduleState state;
    int starts = 0;
    QDateTime now = At("2026-03-16 02:59:00");
    const QDateTime end = At("2026-03-17 03:00:30");
    // Every second around and in the hour, every minute elsewhere.
    for (; now <= end; now = now.addSecs(now.time().hour() == 3 || now.time().minute() == 59 ? 1 : 60)) {
        // The dialog is shown for a while and hidden again during the hour.
        const bool visible = now >= At("2026-03-16 03:10:00") && now < At("2026-03-16 03:20:00");
        // No run is ever active here, so Wait must never come back.
        const ScheduleAction action = CheckSchedule(settings, now, visible, false, state);
        QVERIFY(action != ScheduleAction::Wait);
        if (action == ScheduleAction::Start) {
            ++starts;
            // The one-second steps from 02:59 onward make the loop land exactly on 03:00:00, the
            // first moment of the hour, and a start must come at no other time.
            QCOMPARE(now.time(), QTime(3, 0, 0));
        }
    }
    // One start on the 16th and one on the 17th: the end, 03:00:30, lets the second day's 03:00:00
    // in. The hidden-then-shown spell from 03:10 to 03:20 must not start a second run.
    QCOMPARE(starts, 2);
}

void tst_ScheduleCheck::startWaitsForRunningRun()
{
    const CFwSettings settings = ScheduleAt(3);
    SScheduleState state;
    // At 03:00 a run is active, so the start waits and is remembered as pending.
    QCOMPARE(CheckSchedule(settings, At("2026-03-16 03:00:00"), false, true, state), ScheduleAction::Wait);
    QCOMPARE(CheckSchedule(settings, At("2026-03-16 03:59:59"), false, true, state), ScheduleAction::Wait);
    // By 04:10 the hour is over, but the pending start fires as soon as the run has ended.
    QCOMPARE(CheckSchedule(settings, At("2026-03-16 04:10:00"), false, false, state), ScheduleAction::Start);
    // One second later the flag is cleared and today is recorded, so nothing starts again.
    QCOMPARE(CheckSchedule(settings, At("2026-03-16 04:10:01"), false, false, state), ScheduleAction::None);
}

REGISTER_TEST(tst_ScheduleCheck)
#include "tst_ScheduleCheck.moc"
