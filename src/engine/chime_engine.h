// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interval_timer.h"
#include "sound/player.h"
#include "startup/state.h"

#include <QObject>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Timer1's interval. The minute that sounded is remembered, so that it never sounds twice:
// what is due in the next minute sounds on its second 0.
inline constexpr int kPollInterval = 2000;
// Timer2's pace while it strikes the hour.
inline constexpr int kBellInterval = 1420;
inline constexpr int kCuckooInterval = 750;

// A stroke later than this ends the strike, as the sound device drops any sound that late:
// strokes heard long after the hour (a process stopped or a machine asleep mid-strike) would
// tell a wrong time.
inline constexpr std::chrono::milliseconds kLatestStroke{1000};

// How long an alarm put off from its box waits before it fires again.
inline constexpr std::chrono::minutes kSnooze{10};

// An alarm whose minute passed while the clock could not act (the process stopped, the
// machine asleep) is shown late up to this long after it, and dropped after.
inline constexpr std::chrono::hours kLatestMissedAlarm{12};
// A tick this much later than its place, on the running time, means the clock could not act
// in between; a wall clock this much off the running time means it was set.
inline constexpr std::chrono::seconds kTickSlack{10};
// The longest step a change of the zone's offset (summer time) moves the clock's face by.
inline constexpr std::chrono::hours kLongestZoneStep{3};

using sound::kBellStroke;
using sound::kCuckooCall;

// The hidden engine window: loaded, never shown. Timer1 compares the time of day with the
// settings and alarms at each minute's second 0 and each put-off alarm's moment, or every two
// seconds where the stop keys can only be polled; Timer2 paces the strokes of the hour. It reads
// the program's state and never writes it, and leaves only through its stop question.
class Form3 final : public QObject, public startup::Form {
public:
    // The load step: makes the program's folder current, so that the stroke sounds and any
    // sound given without a folder are found beside the program; then both timers run.
    explicit Form3(startup::ProgramState& state);

    QObject& object() override { return *this; }
    // Stops both timers, and with them any strokes still to come.
    void unloadSteps() override;

    // The minute tick: the stop keys, then the first matching alarm, then the hour, half-hour
    // and quarter chimes, which keep silent in quiet times.
    void Timer1_Timer();
    // One stroke of the hour; a stroke too late (kLatestStroke) ends the strike instead.
    void Timer2_Timer();

    // Fires alarm lequel (1 to 10): its sound, then its message box when it has one. The box
    // waits on its own while the clock goes on; an alarm whose box still waits opens no
    // second one. Put off from its box, the alarm fires again kSnooze later, as often
    // as it is put off; that lives in memory only.
    void alarmomo(int lequel);
    // A stop asked for from outside (a later start's /STOP, the panel's menu): the question
    // comes at once, whatever the engine is doing, paused or in a minute that sounded.
    void stopRequested();
    // Ctrl+F11 just pressed, as the session reports it: the question comes at once rather than
    // at the next tick, except while the chimes are switched off, when the keys do nothing.
    void stopKeysPressed();

    // Starts the hour chime; the strokes follow on Timer2.
    void tintalexHeure();
    // Plays one sound text: the beep keyword or a file.
    void tintalexDEMI(const std::string& SonAjouer);
    // Told at each tick the time the clock shows at the tick's moment, so what shows the next
    // chime follows the engine without waking the program on a timer of its own.
    void onEachTick(std::function<void(const base::TimeOfDay&)> listener);

    IntervalTimer Timer1;
    IntervalTimer Timer2;
    std::int16_t strikesDone = 0;
    std::int16_t strikesDue = 0;

private:
    // What a tick looked at: the moment it decided for, the time the clock showed then, and
    // the running time since boot at that moment.
    struct Look {
        base::Instant moment;
        base::TimeOfDay face;
        std::chrono::milliseconds boot;
    };

    bool stopKeysHeld();
    // False in quiet hours, on a quiet weekend or while the desktop asks for quiet.
    bool chimeMaySound();
    // Asks whether to stop, unless the question waits already; a Yes, whenever it comes, shows
    // the welcome window and unloads the engine.
    void askToStop();
    // How long before the moment it decides for a tick runs: the sound device's look-ahead.
    std::chrono::milliseconds lookAhead() const;
    // The moment the running tick decides for, to the second: what it asks to sound is heard
    // then.
    Look heardLook() const;
    base::TimeOfDay heardNow() const;
    enum class Next { Poll, Due };
    // Timer1's next tick at least `gap` after the present moment: on the clock's next even
    // second to poll the stop keys, else on the next moment something can be due.
    void armTimer1(std::chrono::milliseconds gap, Next next);
    // The next tick set again from now: the wall clock was set, or a put-off alarm added a
    // moment.
    void rearm();
    int minuteNow() const;
    // The first active alarm set for hour:minute, 0 when none is.
    int alarmAt(int hour, int minute) const;
    // alarmAt, but 0 for an alarm that sounded in the hours before `moment` that a change of
    // the zone's offset can give again (a repeated hour): an alarm sounds once a day.
    int alarmDue(int hour, int minute, base::Instant moment) const;
    // What the minutes between the last tick and this one ask for: alarms the clock could
    // not sound (the tick came late on the running time) are shown late; alarms in minutes
    // the clock's face skipped sound now.
    void catchUp(const Look& last, const Look& now, bool couldNotAct);
    // The alarms of the minutes that began after `from` and before the minute of `to`, while
    // the clock could not act: each shown once, late, without its sound, when it fell in the
    // last kLatestMissedAlarm.
    void showMissedAlarms(base::Instant from, base::Instant to);
    // The alarms of the minutes the face passed without a tick looking at them, the wall clock
    // running on: the hour a change to summer time skips.
    void soundSkippedAlarms(const base::TimeOfDay& last, const Look& now);
    // A chime's sound; then, when the settings ask for it, the time said (SpokenTime).
    void chimeAndTell(const std::string& sound);
    // What follows a chime's sound when the settings ask for it: the time said, or an alarm's
    // name, in the windows' language.
    void announceTime();
    void announce(const std::string& words);
    // Marks the present minute as sounded: nothing more sounds in it.
    void takeMinute();
    // The alarm's box, the text given; none while one of its boxes still waits.
    void showAlarmBox(int lequel, const std::string& text);
    void snooze(int lequel);
    // The first put-off alarm whose time has come, 0 when none is; it is put off no more.
    int takeDueSnooze(base::Instant now);

    startup::ProgramState& state_;
    std::function<void(const base::TimeOfDay&)> tickListener_;
    // Boxes of ours that wait for an answer: nothing asks twice while the first one waits.
    bool stopQuestionOpen_ = false;
    std::array<bool, startup::kAlarmCount + 1> alarmBoxOpen_{};
    // The last tick's look; none before the first tick and while the chimes are off.
    std::optional<Look> lastLook_;
    // The last minute on the wall clock in which something sounded.
    std::optional<std::chrono::sys_time<std::chrono::minutes>> soundedMinute_;
    // The running time at which the next tick's moment is due, and the one the present tick's
    // was due at.
    std::chrono::milliseconds nextLookBoot_{};
    std::chrono::milliseconds lookBootBefore_{};
    base::WallClockSet wallClockSet_{[this] { rearm(); }};
    // For each alarm, when it last sounded or was shown late.
    std::array<std::optional<base::Instant>, startup::kAlarmCount + 1> alarmFired_{};
    // For each alarm put off, the moment it fires again.
    std::array<std::optional<base::Instant>, startup::kAlarmCount + 1> snoozedUntil_{};
};

} // namespace engine
