// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace audio {

// Where in the output stream a sound starts so that it is heard at its moment, on the device's
// clock as the stream's buffers show it. The device asks for each buffer when it has room for
// it, so the moment a buffer is mixed tells when its first frame will be heard: after what the
// device still holds (nothing yet for the first buffer of a stream, at most `queued` frames
// later on) and the sink's own latency. A buffer may be asked for late, when the machine is
// busy, but never early: the earliest reading of the last second is the device's clock, and a
// stream that fell behind (a server that ran dry) is followed within that second. Only the
// first sound of a run is placed on that clock: the others follow it by their own spacing,
// frame for frame. A sound whose frame was mixed already starts at once, and the rest of its
// run follows from there, so a late stroke does not crowd the next one; one that cannot be
// heard within a second of its moment is dropped.
class SoundTimeline {
public:
    using Clock = std::chrono::steady_clock;
    // How far after its moment a sound may still be heard, at the most.
    static constexpr auto kLatest = std::chrono::seconds(1);

    // rate: the stream's frames a second; queued: the most the device holds ahead of what it
    // plays; sink: from the device taking a frame to its being heard; paced: whether the
    // device plays at a clock of its own, which the timeline follows. A driver that writes a
    // file or nothing has none and holds nothing: its frames count from its first buffer,
    // whatever its pace, until that falls far behind.
    SoundTimeline(int rate, int queued, Clock::duration sink, bool paced = true)
        : rate_(rate), queued_(queued), sink_(sink), paced_(paced)
    {}

    // Before each buffer is mixed: the buffer starting at stream frame `first`, mixed at `now`.
    void mixing(std::int64_t first, Clock::time_point now);
    // Instead, where the server tells it as it plays: stream frame `first` is heard `at`. Its
    // word is the device's clock.
    void heard(std::int64_t first, Clock::time_point at);

    struct Placement {
        enum Kind { Later, Start, Drop } kind;
        int offset = 0; // for Start: the frame in this buffer where the sound begins
        Clock::duration late = {}; // for Start: how long after its moment it is heard
    };
    // For the buffer being mixed, `frames` frames from stream frame `first`: whether the sound
    // meant for `moment` starts in it, waits for a later buffer or is dropped. Ask again for
    // each buffer until it starts or is dropped.
    Placement place(Clock::time_point moment, std::int64_t first, int frames);

private:
    Clock::duration frameTime(std::int64_t frames) const;

    // When stream frame 0 is heard, as one buffer tells it.
    struct Reading {
        Clock::time_point mixed;
        Clock::time_point frameZero;
    };

    int rate_;
    int queued_;
    Clock::duration sink_;
    bool paced_;
    std::deque<Reading> readings_; // the last second's, oldest first
    Clock::time_point frameZero_;
    // Where the run of sounds being placed started, or went on from after a late sound.
    struct RunStart {
        std::int64_t frame;
        Clock::time_point moment;
    };
    std::optional<RunStart> run_;
    std::optional<Clock::time_point> lastStarted_;
};

// The moment each sound asked for is to be heard. A sound asked for while a timer's tick runs
// is meant for the moment that tick stands for (base::DueMoment). One asked for at once is
// heard `delay` later, and sounds asked for at once one after another keep the spacing of
// their requests on the timers' hundredths, so a busy machine's jitter is not heard in their
// rhythm. From any thread.
class SoundMoments {
public:
    using Clock = SoundTimeline::Clock;

    explicit SoundMoments(Clock::duration delay) : delay_(delay) {}
    Clock::time_point next(Clock::time_point now = Clock::now());

private:
    struct Run {
        Clock::time_point firstAsked;
        Clock::time_point firstMoment;
        Clock::time_point lastAsked;
    };

    const Clock::duration delay_;
    std::mutex mutex_;
    std::optional<Run> run_;
};

} // namespace audio
