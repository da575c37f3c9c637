// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// When sounds are meant to be heard, and where the stream's first buffers put them.
#include "audio/sound_timeline.h"
#include "base/due_moment.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

using audio::SoundMoments;
using audio::SoundTimeline;
using Clock = SoundTimeline::Clock;
using namespace std::chrono_literals;

constexpr int rate = 44100;
constexpr int frames = 4410;

TEST(SoundTimeline, FirstBufferOfAStreamIsHeardAsItIsMixedTheNextOnesWhatTheServerHoldsLater)
{
    // A new stream: the server holds nothing yet, so it asks for two buffers at once.
    SoundTimeline timeline(rate, frames, 5ms);
    const Clock::time_point opened = Clock::time_point(1h);
    timeline.mixing(0, opened);
    const auto first = timeline.place(opened + 55ms, 0, frames);
    EXPECT_EQ(first.kind, SoundTimeline::Placement::Start);
    EXPECT_EQ(first.offset, 50 * rate / 1000) << "the sink's own 5 ms come first";

    // The server asks for the next one at once; it holds the first from then on.
    timeline.mixing(frames, opened);
    const auto second = timeline.place(opened + 155ms, frames, frames);
    EXPECT_EQ(second.kind, SoundTimeline::Placement::Start);
    EXPECT_EQ(second.offset, 50 * rate / 1000);
    EXPECT_EQ(timeline.place(opened + 205ms, frames, frames).kind, SoundTimeline::Placement::Later);
}

TEST(SoundMoments, SoundsAskedAtOnceKeepTheirSpacingOnTheHundredthsADelayLater)
{
    SoundMoments moments(400ms);
    const Clock::time_point start = Clock::time_point(1h) + 3ms;
    EXPECT_EQ(moments.next(start), start + 400ms);
    // A busy machine asks 4 ms late or 3 ms early: still on the hundredths from the first.
    EXPECT_EQ(moments.next(start + 344ms), start + 740ms);
    EXPECT_EQ(moments.next(start + 1237ms), start + 1640ms);
    // Seconds later, a new run: a delay from its own request.
    EXPECT_EQ(moments.next(start + 5001ms), start + 5401ms);
}

TEST(SoundMoments, SoundAskedWhileATickRunsIsForTheMomentTheTickStandsFor)
{
    SoundMoments moments(400ms);
    const Clock::time_point tick = Clock::time_point(2h) + 1420ms;
    const base::DueMoment due(tick);
    EXPECT_EQ(moments.next(Clock::time_point(2h)), tick);
}

TEST(SoundTimeline, SoundsAskedCloserThanTheirDelayStartTheirOwnSpacingApart)
{
    // The first still waits for its buffer when the second is asked for, and each buffer
    // places both: neither moves for the other.
    constexpr int small = 1024;
    SoundTimeline timeline(rate, small, 0ms);
    SoundMoments moments(260ms);
    const Clock::time_point start = Clock::time_point(1h);
    const std::vector<Clock::duration> asked = {0ms, 50ms};
    std::vector<std::optional<Clock::time_point>> moment(asked.size());
    std::vector<std::optional<std::int64_t>> startedAt(asked.size());
    for (std::int64_t first = 0; first < rate; first += small) {
        const auto now = start + std::chrono::nanoseconds(first * 1'000'000'000 / rate);
        timeline.mixing(first, now);
        for (std::size_t i = 0; i < asked.size(); ++i) {
            if (startedAt[i] || now < start + asked[i])
                continue;
            if (!moment[i])
                moment[i] = moments.next(start + asked[i]);
            const auto placement = timeline.place(*moment[i], first, small);
            ASSERT_NE(placement.kind, SoundTimeline::Placement::Drop) << "sound " << i;
            if (placement.kind == SoundTimeline::Placement::Start)
                startedAt[i] = first + placement.offset;
        }
    }
    ASSERT_TRUE(startedAt[0] && startedAt[1]);
    EXPECT_EQ(*startedAt[1] - *startedAt[0], rate / 20);
}

// A stream whose frame f is heard at `zero` + f / rate, buffer after buffer; places sounds in
// the order given, each from the buffer where the one before it started.
class SteadyStream {
public:
    explicit SteadyStream(Clock::time_point zero) : zero_(zero)
    {
        timeline_.mixing(0, zero);
        timeline_.mixing(frames, zero);
    }
    // The frame a sound meant for `moment` starts on and how late, or nothing if dropped.
    std::optional<std::pair<std::int64_t, Clock::duration>> start(Clock::time_point moment)
    {
        for (;; first_ += frames) {
            if (first_ > frames)
                timeline_.mixing(
                    first_,
                    zero_ + std::chrono::nanoseconds((first_ - frames) * 1'000'000'000 / rate));
            const auto placement = timeline_.place(moment, first_, frames);
            if (placement.kind == SoundTimeline::Placement::Drop)
                return std::nullopt;
            if (placement.kind == SoundTimeline::Placement::Start)
                return std::pair{first_ + placement.offset, placement.late};
        }
    }

private:
    SoundTimeline timeline_{rate, frames, 0ms};
    Clock::time_point zero_;
    std::int64_t first_ = frames;
};

TEST(SoundTimeline, ALateSoundIsFollowedByItsRunAtTheRunsOwnSpacing)
{
    const Clock::time_point zero = Clock::time_point(1h);
    const auto frameOf = [&](Clock::time_point at) { return (at - zero) * rate / 1s; };
    SteadyStream stream(zero);
    // Meant for 300 ms before the buffer being mixed, which is heard 100 ms after frame 0.
    const Clock::time_point first = zero - 300ms;
    const auto late = stream.start(first);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->first, frames);
    EXPECT_EQ(late->second, 400ms);
    const auto next = stream.start(first + 1420ms);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->first - late->first, 1420 * rate / 1000) << "the stroke after it";
    EXPECT_EQ(next->second, 400ms);
    // Three seconds on, a new run: on its own moment.
    const auto again = stream.start(first + 1420ms + 3100ms);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->first, frameOf(first + 4520ms));
    EXPECT_EQ(again->second, 0ms);
}

TEST(SoundTimeline, ASoundTooLateIsDroppedAndTheNextOfItsRunKeepsItsMoment)
{
    const Clock::time_point zero = Clock::time_point(1h);
    SteadyStream stream(zero);
    EXPECT_FALSE(stream.start(zero - 1200ms)) << "over a second late";
    const auto next = stream.start(zero + 220ms);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->first, 220 * rate / 1000);
    EXPECT_EQ(next->second, 0ms);
}

TEST(SoundTimeline, ARunThatStartedLateKeepsItsSpacingAsTheNewStreamShowsItsPace)
{
    SoundTimeline timeline(rate, frames, 0ms);
    const Clock::time_point opened = Clock::time_point(1h);
    timeline.mixing(0, opened);
    // Asked for before the stream could open, e.g. as the sound server came back.
    const Clock::time_point stroke = opened - 200ms;
    const auto late = timeline.place(stroke, 0, frames);
    ASSERT_EQ(late.kind, SoundTimeline::Placement::Start);
    EXPECT_EQ(late.offset, 0);
    // The server starts playing 70 ms later than the first buffer told.
    for (std::int64_t first = frames;; first += frames) {
        timeline.mixing(first,
                        opened + 70ms
                            + std::chrono::nanoseconds((first - frames) * 1'000'000'000 / rate));
        const auto next = timeline.place(stroke + 1420ms, first, frames);
        ASSERT_NE(next.kind, SoundTimeline::Placement::Drop);
        if (next.kind == SoundTimeline::Placement::Start) {
            EXPECT_EQ(first + next.offset, 1420 * rate / 1000) << "the stroke after it";
            break;
        }
    }
}

TEST(SoundTimeline, TheStrokesOfARunFollowTheFirstFrameForFrameWhateverTheClockReads)
{
    SoundTimeline timeline(rate, frames, 0ms);
    const Clock::time_point opened = Clock::time_point(1h);
    timeline.mixing(0, opened);
    const Clock::time_point stroke = opened + 50ms;
    const auto first = timeline.place(stroke, 0, frames);
    ASSERT_EQ(first.kind, SoundTimeline::Placement::Start);
    // The buffers come 8 ms sooner than the first told: on the clock, frame 0 is heard earlier.
    for (std::int64_t at = frames;; at += frames) {
        timeline.mixing(
            at, opened - 8ms + std::chrono::nanoseconds((at - frames) * 1'000'000'000 / rate));
        const auto next = timeline.place(stroke + 1420ms, at, frames);
        ASSERT_NE(next.kind, SoundTimeline::Placement::Drop);
        if (next.kind == SoundTimeline::Placement::Start) {
            EXPECT_EQ(at + next.offset - first.offset, 1420 * rate / 1000);
            break;
        }
    }
}

TEST(SoundTimeline, WhereTheServerTellsWhenAFrameIsHeardItsWordIsTheClock)
{
    // A server that holds 230 ms, whatever the buffers' own pace would suggest.
    SoundTimeline timeline(rate, frames, 0ms);
    const Clock::time_point now = Clock::time_point(1h);
    timeline.mixing(0, now);
    timeline.heard(frames, now + 230ms);
    EXPECT_EQ(timeline.place(now + 340ms, frames, frames).kind, SoundTimeline::Placement::Later);
    const auto placed = timeline.place(now + 280ms, frames, frames);
    ASSERT_EQ(placed.kind, SoundTimeline::Placement::Start);
    EXPECT_EQ(placed.offset, 50 * rate / 1000);
}

} // namespace
