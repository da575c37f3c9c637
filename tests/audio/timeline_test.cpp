// When sounds are meant to be heard, and where the stream's first buffers put them.
#include "audio/sound_timeline.h"
#include "base/due_moment.h"

#include <gtest/gtest.h>

#include <optional>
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

} // namespace
