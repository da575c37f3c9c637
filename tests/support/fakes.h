// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/clock.h"
#include "base/due_moment.h"
#include "classic/do_not_disturb.h"
#include "classic/key_state.h"
#include "classic/messagebox.h"
#include "classic/sound_device.h"
#include "startup/state.h"

#include <QObject>

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fakes {

// Shows `time` on day `day`, in a zone with neither offset nor summer time; or, with `moment`
// set, stands at that moment and shows it in the process's zone (TZ) as the system's clock
// does. The running time since boot moves with the wall clock but for `setForward`, the steps
// the wall clock was set by.
class FakeClock final : public base::Clock {
public:
    base::TimeOfDay time;
    int day = 0;
    std::optional<base::Instant> moment;
    std::chrono::milliseconds setForward{};

    base::Instant instant() const override
    {
        if (moment)
            return *moment;
        return base::Instant(std::chrono::days(day) + base::sinceMidnight(time));
    }
    base::TimeOfDay at(base::Instant when) const override
    {
        static const base::SystemClock system;
        if (moment)
            return system.at(when);
        const auto days = std::chrono::floor<std::chrono::days>(when.time_since_epoch());
        const int weekday = static_cast<int>(((time.weekday + days.count() - day) % 7 + 7) % 7);
        return base::advanced({0, 0, 0, weekday, 0}, when.time_since_epoch() - days);
    }
    std::chrono::milliseconds sinceBoot() const override
    {
        return instant().time_since_epoch() - setForward;
    }
    void set(int h, int m, int s = 0, int weekday = 1) { time = {h, m, s, weekday}; }
};

// The desktop's Do Not Disturb as a test sets it; counts how often it was asked.
class FakeDoNotDisturb final : public classic::DoNotDisturb {
public:
    bool on = false;
    int asked = 0;
    bool active() override
    {
        ++asked;
        return on;
    }
};

class FakeKeys final : public classic::KeyState {
public:
    std::set<int> down;
    std::vector<int> queried;
    bool onlyPolled = true; // the presses reach the engine only when it asks
    bool polled() const override { return onlyPolled; }
    std::int16_t GetAsyncKeyState(int vk) override
    {
        queried.push_back(vk);
        return down.count(vk) ? static_cast<std::int16_t>(0x8000) : 0;
    }
};

struct ShownBox {
    std::string text;
    int style;
    std::string title;
};

// Answers boxes from a script (IDOK when it runs dry) and records what was shown. Boxes
// opened to wait on their own are answered at once too, unless leaveOpen holds them until the
// test answers them.
class ScriptedMessageBox final : public classic::MessageBox {
public:
    std::vector<ShownBox> shown;
    std::deque<int> answers;
    std::function<void()> whileOpen; // runs while the box "waits", e.g. to let timers fire
    bool leaveOpen = false;
    std::deque<classic::BoxAnswer> waiting; // boxes left open, oldest first

    int show(const std::string& text, int style, const std::string& title) override
    {
        shown.push_back({text, style, title});
        if (whileOpen)
            whileOpen();
        if (answers.empty())
            return classic::IDOK;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    void open(const std::string& text, int style, const std::string& title,
              classic::BoxAnswer answered) override
    {
        if (leaveOpen) {
            shown.push_back({text, style, title});
            waiting.push_back(std::move(answered));
            return;
        }
        const int answer = show(text, style, title);
        if (answered)
            answered(answer);
    }
    // A person closes the box that has waited longest.
    void answerOldest(int button)
    {
        classic::BoxAnswer answered = std::move(waiting.front());
        waiting.pop_front();
        if (answered)
            answered(button);
    }
};

// Records every sound call in order: "wave:<path>", "mci:<command>", "beep",
// "speak:en:<words>" or "speak:fr:<words>"; the volume is kept apart, as the level last set.
class RecordingSound final : public classic::SoundDevice {
public:
    std::vector<std::string> calls;
    // The moment each call was meant for (base::DueMoment), in order.
    std::vector<std::chrono::steady_clock::time_point> moments;
    std::chrono::milliseconds ahead{}; // the look-ahead it asks for
    long mciResult = 0;
    int volume = 100;
    std::vector<int> volumesSet; // every setVolume call, in order
    bool sndPlaySound(const std::string& path, unsigned flags) override
    {
        calls.push_back("wave:" + path + (flags == 3 ? "" : " flags=" + std::to_string(flags)));
        moments.push_back(base::DueMoment::now());
        return true;
    }
    long mciSendString(const std::string& command) override
    {
        calls.push_back("mci:" + command);
        return mciResult;
    }
    void beep() override
    {
        calls.emplace_back("beep");
        moments.push_back(base::DueMoment::now());
    }
    std::chrono::milliseconds lookAhead() const override { return ahead; }
    void setVolume(int percent) override
    {
        volume = percent;
        volumesSet.push_back(percent);
    }
    void speak(const std::string& words, classic::Voice voice) override
    {
        calls.push_back(std::string("speak:") + (voice == classic::Voice::English ? "en:" : "fr:")
                        + words);
    }
};

// Stands in for a window a test does not exercise; counts how often it is shown.
class StubForm : public QObject, public startup::Form {
public:
    StubForm() = default;
    explicit StubForm(int& shown) : shown_(&shown) {}
    void bringForward() override
    {
        if (shown_)
            ++*shown_;
    }
    QObject& object() override { return *this; }

private:
    int* shown_ = nullptr;
};

// A program state wired to the fakes above.
struct FakeProgram {
    FakeClock clock;
    FakeKeys keys;
    ScriptedMessageBox box;
    RecordingSound sound;
    FakeDoNotDisturb doNotDisturb;
    bool ended = false;
    startup::ProgramState state{startup::Services{clock, keys, box, sound, doNotDisturb}};
    FakeProgram()
    {
        state.forms.setExit([this] { ended = true; });
    }
};

} // namespace fakes
