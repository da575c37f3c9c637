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
// How long a new stream takes to settle: the buffers asked for as it opens fill the device at
// once, faster than it plays.
constexpr auto kSettling = std::chrono::milliseconds(500);

// Sounds asked for further apart than this start a new run: their spacing is not heard as a
// rhythm.
constexpr auto kRunGap = std::chrono::seconds(3);
// The program's timers run in whole hundredths of a second, but a busy machine serves them a
// few milliseconds late or early: within a run, sounds fall on that grid.
constexpr auto kGrid = std::chrono::milliseconds(10);

} // namespace

void SoundTimeline::mixing(std::int64_t first, Clock::time_point now)
{
    const Clock::time_point reading = now + sink_
        - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
            static_cast<double>(first) / rate_));
    if (first == 0) {
        readings_.clear();
        settledReading_.reset();
        held_.reset();
        started_ = now;
        firstReading_ = reading;
        frameZero_ = reading;
        return;
    }
    if (!paced_) {
        // Its frames are taken as mixed; their count keeps to the sample until the driver's
        // own pace has fallen far behind the clock, e.g. behind a synthesizer that takes
        // longer than the music lasts.
        if (reading - frameZero_ > kUnpacedDrift)
            frameZero_ = reading;
        return;
    }
    readings_.push_back({now, reading});
    while (now - readings_.front().mixed > kReadingsKept)
        readings_.pop_front();
    const Clock::time_point earliest = std::min_element(readings_.begin(), readings_.end(),
                                                        [](const Reading& a, const Reading& b) {
                                                            return a.frameZero < b.frameZero;
                                                        })
                                           ->frameZero;
    if (!held_) {
        // The buffers asked for right as the stream opened fill what the device holds at
        // once; the ones after show what it holds as it plays.
        if (now - started_ >= kSettling)
            settledReading_ = std::min(settledReading_.value_or(reading), reading);
        if (now - started_ < kSettling + kReadingsKept || !settledReading_)
            return; // the first buffer's reading holds meanwhile
        held_ = firstReading_ - *settledReading_;
    }
    frameZero_ = earliest + *held_;
}

SoundTimeline::Placement SoundTimeline::place(Clock::time_point moment, std::int64_t first,
                                              int frames) const
{
    const std::int64_t target = std::llround(
        std::chrono::duration<double>(moment - frameZero_).count() * rate_);
    if (target >= first + frames)
        return {Placement::Later};
    if (target >= first)
        return {Placement::Start, static_cast<int>(target - first)};
    const auto late = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(first - target) / rate_));
    if (late > kLatest)
        return {Placement::Drop};
    return {Placement::Start, 0, late};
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
