// When sounds are meant to be heard, and where the stream's first buffers put them.
#include "audio/sound_timeline.h"
#include "base/due_moment.h"

#include <gtest/gtest.h>

namespace {

using audio::SoundMoments;
using audio::SoundTimeline;
using Clock = SoundTimeline::Clock;
using namespace std::chrono_literals;

constexpr int rate = 44100;
constexpr int frames = 4410;

TEST(SoundTimeline, LearnsWhatTheDeviceHoldsFromTheStreamsOwnPaceAndFollowsItWhenItFallsBehind)
{
    // A server that holds 70 ms of the stream as it plays, before a sink of 5 ms; it asks
    // for the stream's first buffer when nothing is held yet.
    SoundTimeline timeline(rate, 5ms);
    const Clock::time_point opened = Clock::time_point(1h);
    Clock::duration behind{};
    const auto heard = [&](std::int64_t frame) {
        return opened + 5ms + behind + std::chrono::nanoseconds(frame * 1'000'000'000 / rate);
    };
    std::int64_t first = 0;
    for (int buffer = 0; buffer < 60; ++buffer, first += frames) {
        if (buffer == 40)
            behind = 46ms; // the server ran dry: every frame from here on is heard later
        timeline.mixing(first, first == 0 ? opened : heard(first) - 75ms);
        if (buffer >= 40 && buffer < 52)
            continue; // the second after the hole, while the earlier pace is forgotten
        const auto placement = timeline.place(heard(first + 1000), first, frames);
        EXPECT_EQ(placement.kind, SoundTimeline::Placement::Start) << "buffer " << buffer;
        EXPECT_EQ(placement.offset, 1000) << "buffer " << buffer;
    }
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

} // namespace
