// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sound_timeline.h"

#include "base/due_moment.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

// How long a buffer's reading of the device's clock counts: long enough to hold a buffer the
// device asked for on time, short enough to follow a stream that fell behind.
constexpr auto kReadingsKept = std::chrono::seconds(1);
// How far a driver with no clock of its own may fall behind before its frames are counted
// afresh: further than a strike's worth of its usual lag, well within the second a sound may
// be late.
constexpr auto kUnpacedDrift = std::chrono::milliseconds(250);

// Sounds asked for further apart than this start a new run: their spacing is not heard as a
// rhythm.
constexpr auto kRunGap = std::chrono::seconds(3);
// The program's timers run in whole hundredths of a second, but a busy machine serves them a
// few milliseconds late or early: within a run, sounds fall on that grid.
constexpr auto kGrid = std::chrono::milliseconds(10);

} // namespace

SoundTimeline::Clock::duration SoundTimeline::frameTime(std::int64_t frames) const
{
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(frames) / rate_));
}

void SoundTimeline::mixing(std::int64_t first, Clock::time_point now)
{
    if (!paced_) {
        // Its frames are taken as mixed; their count keeps to the sample until the driver's
        // own pace has fallen far behind the clock, e.g. behind a synthesizer that takes
        // longer than the music lasts.
        const Clock::time_point frameZero = now - frameTime(first);
        if (first == 0 || frameZero - frameZero_ > kUnpacedDrift)
            frameZero_ = frameZero;
        return;
    }
    if (first == 0) {
        // Nothing is held before it; but a server may wait for more before it starts playing,
        // so the next buffers' readings take its place as soon as they come.
        readings_.clear();
        frameZero_ = now + sink_;
        return;
    }
    const std::int64_t held = std::min<std::int64_t>(first, queued_);
    const Clock::time_point frameZero = now + sink_ + frameTime(held) - frameTime(first);
    readings_.push_back({now, frameZero});
    while (now - readings_.front().mixed > kReadingsKept)
        readings_.pop_front();
    frameZero_ = std::min_element(
                     readings_.begin(), readings_.end(),
                     [](const Reading& a, const Reading& b) { return a.frameZero < b.frameZero; })
                     ->frameZero;
}

void SoundTimeline::heard(std::int64_t first, Clock::time_point at)
{
    frameZero_ = at - frameTime(first);
}

SoundTimeline::Placement SoundTimeline::place(Clock::time_point moment, std::int64_t first,
                                              int frames)
{
    const auto frameCount = [this](Clock::duration d) {
        return static_cast<std::int64_t>(
            std::llround(std::chrono::duration<double>(d).count() * rate_));
    };
    if (!lastStarted_ || moment - *lastStarted_ > kRunGap)
        run_.reset();
    const std::int64_t onClock = frameCount(moment - frameZero_);
    // Only a run's first sound is placed on the device's clock; the others follow it frame for
    // frame, so its rhythm is exact whatever the clock's estimate does meanwhile.
    const std::int64_t target = run_ ? run_->frame + frameCount(moment - run_->moment) : onClock;
    if (target >= first + frames)
        return {Placement::Later};
    const std::int64_t startFrame = std::max(target, first);
    const auto late = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
        static_cast<double>(std::max<std::int64_t>(startFrame - onClock, 0)) / rate_));
    lastStarted_ = std::max(lastStarted_.value_or(moment), moment);
    if (late > kLatest)
        return {Placement::Drop};
    // A sound whose frame was mixed already starts at once, and the rest of its run follows
    // from there, so a late stroke does not crowd the next one.
    if (!run_ || target < first)
        run_ = RunStart{startFrame, moment};
    return {Placement::Start, static_cast<int>(startFrame - first), late};
}

SoundMoments::Clock::time_point SoundMoments::next(Clock::time_point now)
{
    if (const auto due = base::DueMoment::markedMoment())
        return *due;
    std::lock_guard lock(mutex_);
    if (!run_ || now < run_->lastAsked || now - run_->lastAsked > kRunGap)
        run_ = Run{now, now + delay_, now};
    run_->lastAsked = now;
    const auto steps = std::llround(std::chrono::duration<double>(now - run_->firstAsked) / kGrid);
    return run_->firstMoment + std::chrono::duration_cast<Clock::duration>(kGrid * steps);
}

} // namespace audio
