// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/chime_engine.h"

#include "base/due_moment.h"
#include "base/program.h"
#include "classic/key_state.h"
#include "classic/messagebox.h"
#include "engine/quiet_rules.h"
#include "sound/player.h"
#include "startup/language.h"
#include "startup/log.h"
#include "startup/spoken_time.h"

#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace engine {

namespace {

constexpr char kStopQuestion[] = "Désactiver/Stop Horlobronzix ?";
constexpr char kStopTitle[] = "Horlobronzix";

constexpr int kMinutesADay = 24 * 60;

int minuteOfDay(const base::TimeOfDay& time) { return time.hour * 60 + time.minute; }

// What an alarm's box says when it comes late, in the windows' language.
std::string lateAlarmText(const startup::Alarm& alarm, std::int16_t langue)
{
    char due[8];
    std::snprintf(due, sizeof due, "%d:%02d", alarm.heure % 100, alarm.minute % 100);
    const std::string note = startup::languageOf(langue) == startup::Language::English
        ? std::string("Late: this alarm was due at ") + due
            + ", while the clock could not sound it."
        : std::string("En retard : cette alarme était prévue à ") + due
            + ", quand l'horloge ne pouvait pas la faire sonner.";
    return alarm.nom.empty() ? note : alarm.nom + "\n\n" + note;
}

// While it polls the stop keys, Timer1's ticks stand for the clock's even seconds, so that the
// second 0 of every minute has one, whatever the moment the program started.
constexpr std::chrono::milliseconds kTickGrid{kPollInterval};

template <class Step> base::Instant ceilTo(base::Instant moment, Step step)
{
    return base::Instant(std::chrono::duration_cast<std::chrono::milliseconds>(
        (moment.time_since_epoch() + step - std::chrono::milliseconds(1)) / step * step));
}

// Hours on a twelve-hour dial: 0 and 12 strike twelve, 13 to 23 strike 1 to 11.
std::int16_t dialHour(int hour)
{
    if (hour == 0)
        return 12;
    return static_cast<std::int16_t>(hour > 12 ? hour - 12 : hour);
}

} // namespace

Form3::Form3(startup::ProgramState& state)
    : Timer1([this] { Timer1_Timer(); }), Timer2([this] { Timer2_Timer(); }), state_(state)
{
    setObjectName("Form3");
    // Where the folder cannot be made current, the relative sounds stay silent; there is
    // nothing better to do about it and the clock's own timing goes on.
    base::setCurrentFolder(base::programFolder());
    // The first tick soon, whatever the keys: it looks at the minute the clock starts in.
    armTimer1({}, Next::Poll);
    Timer2.setInterval(0);
}

void Form3::rearm()
{
    // Nothing once unloaded.
    if (Timer1.ticking())
        armTimer1({}, state_.services.keys.polled() ? Next::Poll : Next::Due);
}

void Form3::unloadSteps()
{
    Timer1.setInterval(0);
    Timer2.setInterval(0);
}

void Form3::Timer1_Timer()
{
    const startup::Settings& settings = state_.settings;
    // Set again on every tick, so that the ticks follow the clock wherever it is put.
    armTimer1(kTickGrid / 2, state_.services.keys.polled() ? Next::Poll : Next::Due);
    if (tickListener_)
        tickListener_(heardNow());
    if (settings.actifs == 1) { // silenced, not active
        // Switched on again, the chimes start afresh: nothing of the time off is caught up.
        lastLook_.reset();
        return;
    }
    const Look look = heardLook();
    const std::optional<Look> last = std::exchange(lastLook_, look);
    const bool couldNotAct = look.boot - lookBootBefore_ > kTickSlack;

    const base::TimeOfDay& snapshot = look.face;

    // Keys still held while the question waits ask nothing more.
    if (stopKeysHeld()) {
        askToStop();
        // Answered Yes at once: the engine is going, nothing more sounds.
        if (!state_.forms.isLoaded(startup::FormId::Form3))
            return;
    }

    if (last)
        catchUp(*last, look, couldNotAct);
    if (soundedMinute_ == std::chrono::floor<std::chrono::minutes>(look.moment))
        return;

    // A put-off alarm takes its minute as its own firing did.
    if (const int n = takeDueSnooze(look.moment); n != 0) {
        alarmomo(n);
        takeMinute();
        return;
    }

    if (const int n = alarmDue(snapshot.hour, snapshot.minute, look.moment); n != 0) {
        alarmomo(n);
        takeMinute();
        return;
    }

    // Each chime reads the clock anew: after a long stop question the minute has moved on.
    // A chime kept silent still takes its minute, so it never sounds late.
    if (minuteNow() == 0) {
        if (chimeMaySound())
            tintalexHeure();
        takeMinute();
    }
    if (minuteNow() == 30 && settings.cardemis == 1) {
        if (chimeMaySound())
            chimeAndTell(settings.sondemis);
        takeMinute();
    }
    if ((minuteNow() == 15 || minuteNow() == 45) && settings.carquarts == 1) {
        if (chimeMaySound())
            chimeAndTell(settings.sonquarts);
        takeMinute();
    }
}

int Form3::alarmAt(int hour, int minute) const
{
    for (int n = 1; n <= startup::kAlarmCount; ++n) {
        const startup::Alarm& alarm = state_.alarms[n];
        if (alarm.actif != 0 && alarm.heure == hour && alarm.minute == minute)
            return n;
    }
    return 0;
}

int Form3::alarmDue(int hour, int minute, base::Instant moment) const
{
    const int n = alarmAt(hour, minute);
    if (n == 0)
        return 0;
    const std::optional<base::Instant>& fired = alarmFired_[n];
    // Its minute again soon after it sounded, the wall clock gone on: the hour repeated as
    // summer time ends. A clock set back gives the minute again with the wall clock back too.
    if (fired && moment > *fired && moment - *fired < kLongestZoneStep)
        return 0;
    return n;
}

void Form3::catchUp(const Look& last, const Look& now, bool couldNotAct)
{
    const std::chrono::milliseconds ran = now.boot - last.boot;
    const std::chrono::milliseconds wallStep = now.moment - last.moment;
    if (couldNotAct)
        showMissedAlarms(last.moment, now.moment);
    else if (std::chrono::abs(wallStep - ran) <= kTickSlack)
        soundSkippedAlarms(last.face, now);
    // Otherwise the wall clock was set: nothing of the time it stepped over sounds late.
}

void Form3::showMissedAlarms(base::Instant from, base::Instant to)
{
    using std::chrono::minutes;
    const auto present = std::chrono::floor<minutes>(to);
    auto minute = std::chrono::floor<minutes>(std::max(from, to - kLatestMissedAlarm)) + minutes(1);
    for (; minute < present; minute += minutes(1)) {
        const base::TimeOfDay face = state_.services.clock.at(minute);
        if (const int n = alarmDue(face.hour, face.minute, minute); n != 0) {
            qCDebug(logEngine, "alarm %d of %02d:%02d shown late: the clock could not act", n,
                    face.hour, face.minute);
            alarmFired_[n] = minute;
            showAlarmBox(n, lateAlarmText(state_.alarms[n], state_.settings.langue));
        }
    }
}

void Form3::soundSkippedAlarms(const base::TimeOfDay& last, const Look& now)
{
    const int from = minuteOfDay(last);
    const int step = (minuteOfDay(now.face) - from + kMinutesADay) % kMinutesADay;
    // A step back (the repeated hour, a clock set back) or a zone changed for another far
    // away skips nothing.
    if (step > std::chrono::minutes(kLongestZoneStep).count())
        return;
    for (int k = 1; k < step; ++k) {
        const int minute = (from + k) % kMinutesADay;
        if (const int n = alarmDue(minute / 60, minute % 60, now.moment); n != 0)
            alarmomo(n);
    }
}

void Form3::takeMinute()
{
    // Read anew, as the chimes are: after a long stop question the minute has moved on.
    soundedMinute_ = std::chrono::floor<std::chrono::minutes>(heardLook().moment);
}

void Form3::armTimer1(std::chrono::milliseconds gap, Next next)
{
    const auto steadyNow = std::chrono::steady_clock::now();
    const base::Clock& clock = state_.services.clock;
    const std::chrono::milliseconds ahead = lookAhead();
    const base::Instant heard = clock.instant() + ahead;
    const base::Instant earliest = heard + gap;
    base::Instant moment = ceilTo(earliest, kTickGrid);
    int interval = kPollInterval;
    if (next == Next::Due) {
        // Every minute's second 0, the only moment a chime or an alarm can be due, and the
        // moments put-off alarms wait for. A minute is the longest wait: on the clock since
        // boot it drifts from a wall clock NTP slews by half a millisecond a second at most.
        moment = ceilTo(earliest, std::chrono::minutes(1));
        for (const std::optional<base::Instant>& until : snoozedUntil_) {
            if (until && *until >= earliest && *until < moment)
                moment = *until;
        }
        interval = static_cast<int>((moment - heard).count());
    }
    lookBootBefore_ = nextLookBoot_;
    nextLookBoot_ = clock.sinceBoot() + ahead + (moment - heard);
    Timer1.start(interval, steadyNow + ahead + (moment - heard), ahead);
}

std::chrono::milliseconds Form3::lookAhead() const { return state_.services.sound.lookAhead(); }

Form3::Look Form3::heardLook() const
{
    using namespace std::chrono_literals;
    const base::Clock& clock = state_.services.clock;
    const std::chrono::milliseconds ahead = lookAhead() + 500ms;
    // To the nearest second: a tick served a little early or late decides for its own.
    const base::Instant moment = std::chrono::floor<std::chrono::seconds>(clock.instant() + ahead);
    return {moment, clock.at(moment), clock.sinceBoot() + ahead};
}

void Form3::onEachTick(std::function<void(const base::TimeOfDay&)> listener)
{
    tickListener_ = std::move(listener);
}

base::TimeOfDay Form3::heardNow() const { return heardLook().face; }

bool Form3::chimeMaySound()
{
    if (!ChimesQuiet(state_.settings, heardNow(), state_.services.doNotDisturb))
        return true;
    qCDebug(logEngine) << "chime kept silent: quiet hours, weekend or Do Not Disturb";
    return false;
}

void Form3::alarmomo(int lequel)
{
    const startup::Alarm& alarm = state_.alarms[lequel];
    alarmFired_[lequel] = heardLook().moment;
    tintalexDEMI(alarm.son);
    announce(alarm.nom);
    if (alarm.message != 0)
        showAlarmBox(lequel, alarm.nom);
}

void Form3::showAlarmBox(int lequel, const std::string& text)
{
    const startup::Alarm& alarm = state_.alarms[lequel];
    // Plain digits, no leading zero: 07:05 reads "7:5".
    const std::string title = "HORLOBRONZIX  " + std::to_string(alarm.heure) + ":"
        + std::to_string(alarm.minute);
    // Its box from an earlier day still waits: the person has not seen that one either.
    if (alarmBoxOpen_[lequel])
        return;
    alarmBoxOpen_[lequel] = true;
    QPointer<Form3> self(this);
    state_.services.messageBox.open(
        text, classic::MB_ICONEXCLAMATION | classic::MB_SYSTEMMODAL | classic::MB_SNOOZE, title,
        [self, lequel](int answer) {
            if (!self)
                return;
            self->alarmBoxOpen_[lequel] = false;
            if (answer == classic::IDSNOOZE)
                self->snooze(lequel);
        });
}

void Form3::snooze(int lequel)
{
    snoozedUntil_[lequel] = std::chrono::floor<std::chrono::seconds>(state_.services.clock.instant()
                                                                     + kSnooze);
    rearm();
}

int Form3::takeDueSnooze(base::Instant now)
{
    for (int n = 1; n <= startup::kAlarmCount; ++n) {
        if (snoozedUntil_[n] && now >= *snoozedUntil_[n]) {
            snoozedUntil_[n].reset();
            return n;
        }
    }
    return 0;
}

void Form3::tintalexHeure()
{
    const startup::Settings& settings = state_.settings;
    if (settings.carheures == 1) {
        chimeAndTell(settings.sonheures);
        return;
    }
    if (settings.carheures != 0 && settings.carheures != 2)
        return;
    strikesDue = dialHour(heardNow().hour);
    strikesDone = 0;
    // The first stroke sounds one interval after the moment the hour was noticed: with the
    // ticks on the clock's seconds, one interval after the hour.
    const int interval = settings.carheures == 0 ? kBellInterval : kCuckooInterval;
    Timer2.start(interval, base::DueMoment::now() + std::chrono::milliseconds(interval),
                 lookAhead());
}

void Form3::Timer2_Timer()
{
    if (Timer2.lateness() > kLatestStroke) {
        qCDebug(logEngine, "strike ended after %d of %d strokes: the next one is %lld ms late",
                strikesDone, strikesDue, static_cast<long long>(Timer2.lateness().count()));
        Timer2.setInterval(0);
        return;
    }
    // The sound follows the setting of the moment, not the one that began the sequence.
    const std::int16_t mode = state_.settings.carheures;
    if (mode == 0)
        sound::PlayFile(state_.services.sound, kBellStroke);
    else if (mode == 2)
        sound::PlayFile(state_.services.sound, kCuckooCall);
    ++strikesDone;
    if (strikesDone == strikesDue) {
        Timer2.setInterval(0);
        announceTime();
    }
}

void Form3::tintalexDEMI(const std::string& SonAjouer)
{
    sound::PlaySoundText(state_.services.sound, SonAjouer);
}

void Form3::chimeAndTell(const std::string& sound)
{
    tintalexDEMI(sound);
    announceTime();
}

void Form3::announceTime()
{
    const base::TimeOfDay now = heardNow();
    announce(startup::SpokenTime(now.hour, now.minute, startup::VoiceOf(state_.settings.langue)));
}

void Form3::announce(const std::string& words)
{
    if (state_.settings.annonce == 1 && !words.empty())
        state_.services.sound.speak(words, startup::VoiceOf(state_.settings.langue));
}

bool Form3::stopKeysHeld()
{
    // Both keys are asked on every tick, F11 first; only keys down at this moment count.
    const bool f11 = state_.services.keys.GetAsyncKeyState(classic::VK_F11) < 0;
    const bool ctrl = state_.services.keys.GetAsyncKeyState(classic::VK_CONTROL) < 0;
    return f11 && ctrl;
}

int Form3::minuteNow() const { return heardNow().minute; }

void Form3::stopRequested() { askToStop(); }

void Form3::stopKeysPressed()
{
    if (state_.settings.actifs != 1)
        askToStop();
}

void Form3::askToStop()
{
    if (stopQuestionOpen_)
        return;
    sound::CloseMidi(state_.services.sound);
    stopQuestionOpen_ = true;
    QPointer<Form3> self(this);
    startup::ProgramState* state = &state_;
    state_.services.messageBox.open(
        kStopQuestion, classic::MB_YESNO | classic::MB_ICONQUESTION | classic::MB_SYSTEMMODAL,
        kStopTitle, [self, state](int answer) {
            if (!self)
                return;
            self->stopQuestionOpen_ = false;
            if (answer != classic::IDYES || !state->forms.isLoaded(startup::FormId::Form3))
                return;
            // The welcome window first, so the program always keeps a window.
            state->forms.show(startup::FormId::Form4);
            state->forms.unload(startup::FormId::Form3);
        });
}

} // namespace engine
