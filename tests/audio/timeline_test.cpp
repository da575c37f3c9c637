// Where sounds start in the output stream, with buffers mixed on a simulated clock.
#include "audio/sound_timeline.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace {

using audio::SoundTimeline;
using Clock = SoundTimeline::Clock;
using namespace std::chrono_literals;

constexpr int rate = 44100;
constexpr int lead = rate * 160 / 1000;

// A stream mixing buffers of `frames` frames on a simulated clock: each buffer is mixed
// `lateBy` after the moment its first frame would be due, so requests between buffers wait.
struct Stream {
    int frames;
    SoundTimeline timeline{rate, lead};
    Clock::time_point start = Clock::time_point(1h);
    std::int64_t first = 0;

    Clock::time_point mixedAt(std::int64_t frame, Clock::duration lateBy = {}) const
    {
        return start + std::chrono::nanoseconds(frame * 1'000'000'000 / rate) + lateBy;
    }
    // Mixes buffers until the sound asked for at `asked` starts or is dropped; the frame it
    // starts at, or nothing when dropped. `lateBy` gives each buffer's delay.
    std::optional<std::int64_t> play(
        Clock::time_point asked,
        const std::function<Clock::duration()>& lateBy = [] { return Clock::duration(); })
    {
        // The buffer mixed next is the first one mixed after the request.
        while (mixedAt(first, lateBy()) < asked)
            first += frames;
        while (true) {
            const auto placement = timeline.place(asked, first, frames, mixedAt(first, lateBy()));
            if (placement.kind == SoundTimeline::Placement::Drop)
                return std::nullopt;
            if (placement.kind == SoundTimeline::Placement::Start)
                return first + placement.offset;
            first += frames;
        }
    }
};

struct SpacingCase {
    const char* description;
    int bufferFrames;
    Clock::duration interval;
};

class StrokeSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(StrokeSpacing, KeepsTheRequestsSpacingToTheSampleFirstStrokeIncluded)
{
    const SpacingCase& c = GetParam();
    Stream stream{c.bufferFrames};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> jitterUs(0, 15000);
    const auto jitter = [&] { return std::chrono::microseconds(jitterUs(random)); };

    // The first request comes while the stream opens: 40 ms before its first buffer. The
    // timer asks up to 2 ms early or late.
    std::uniform_int_distribution<int> askedUs(-2000, 2000);
    const Clock::time_point first = stream.start - 40ms;
    std::vector<std::int64_t> starts;
    for (int stroke = 0; stroke < 12; ++stroke) {
        const auto asked = first + stroke * c.interval + std::chrono::microseconds(askedUs(random));
        const auto frame = stream.play(asked, jitter);
        ASSERT_TRUE(frame) << "stroke " << stroke;
        starts.push_back(*frame);
    }
    const auto wanted = static_cast<std::int64_t>(
        std::llround(std::chrono::duration<double>(c.interval).count() * rate));
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_EQ(starts[i] - starts[i - 1], wanted) << "gap " << i;
    const double firstDelay = static_cast<double>(starts[0]) / rate + 0.040; // from its request
    EXPECT_GT(firstDelay, 0.1);
    EXPECT_LT(firstDelay, 0.4);
}

INSTANTIATE_TEST_SUITE_P(Buffers, StrokeSpacing,
                         ::testing::Values(SpacingCase{"bell_small_buffers", 256, 1420ms},
                                           SpacingCase{"bell_23ms", 1024, 1420ms},
                                           SpacingCase{"bell_100ms", 4410, 1420ms},
                                           SpacingCase{"cuckoo_100ms", 4410, 750ms},
                                           SpacingCase{"cuckoo_odd_buffers", 3000, 750ms}),
                         [](const auto& info) { return std::string(info.param.description); });

TEST(SoundTimeline, StalledStreamDropsWhatWaitedOverASecondAndGoesOnFromTheNextOne)
{
    Stream stream{4410};
    const Clock::time_point asked = stream.start;
    ASSERT_TRUE(stream.play(asked));
    // The server stalls: nothing is mixed for 20 s, and the strokes asked meanwhile wait.
    const auto stalled = [] { return Clock::duration(20s); };
    EXPECT_FALSE(stream.play(asked + 1420ms, stalled));
    EXPECT_FALSE(stream.play(asked + 2840ms, stalled));

    // Back on time: the next strokes sound, spaced as asked, from the first one after.
    stream.first = static_cast<std::int64_t>(25) * rate;
    const auto back = stream.mixedAt(stream.first) - 10ms;
    const auto one = stream.play(back);
    const auto two = stream.play(back + 1420ms);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(*two - *one, 1420 * rate / 1000);
    EXPECT_LT(static_cast<double>(*one - stream.first) / rate, 0.2) << "no lateness carried";
}

TEST(SoundTimeline, StreamOpenedOverASecondLateStillStartsWhatItCan)
{
    Stream stream{4410};
    // Asked 0.95 s before the first buffer: it starts in that buffer, not a lead later.
    const auto frame = stream.play(stream.start - 950ms);
    ASSERT_TRUE(frame);
    EXPECT_LE(static_cast<double>(*frame) / rate, 0.05);
    // Asked 1.2 s before: too late already.
    Stream late{4410};
    EXPECT_FALSE(late.play(late.start - 1200ms));
}

TEST(SoundTimeline, DeviceSlowerThanTheClockIsPlacedAfreshBeforeItLags)
{
    // The device plays 2 % slower than the clock: its frames fall behind the requests.
    Stream stream{4410};
    const auto slow = [&] {
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::nanoseconds(stream.first * 1'000'000'000 / rate) * 0.02);
    };
    Clock::time_point asked = stream.start;
    for (int stroke = 0; stroke < 80; ++stroke, asked += 750ms) {
        const auto frame = stream.play(asked, slow);
        ASSERT_TRUE(frame);
        const auto heardAt = stream.mixedAt(*frame, slow());
        EXPECT_LT(heardAt - asked, 900ms) << "stroke " << stroke;
    }
}

TEST(SoundTimeline, SoundsSecondsApartStartANewRun)
{
    Stream stream{4410};
    const auto one = stream.play(stream.start);
    // Five seconds later, as a new run: a lead ahead of its buffer again.
    const auto asked = stream.start + 5s;
    const auto two = stream.play(asked);
    ASSERT_TRUE(one && two);
    const double delay = static_cast<double>(*two) / rate
        - std::chrono::duration<double>(asked - stream.start).count();
    EXPECT_NEAR(delay, static_cast<double>(*one) / rate, 0.1);
}

TEST(SoundTimeline, ASoundAskedForBeforeTheLastOneStartedKeepsItsPlace)
{
    // Requests closer together than the lead: the first still waits for its buffer when the
    // second is asked for, and each buffer places both.
    constexpr int frames = 1024;
    SoundTimeline timeline{rate, lead};
    const Clock::time_point start = Clock::time_point(1h);
    const std::vector<Clock::duration> asked = {0ms, 50ms};
    std::vector<std::optional<std::int64_t>> startedAt(asked.size());
    for (std::int64_t first = 0; first < rate; first += frames) {
        const auto now = start + std::chrono::nanoseconds(first * 1'000'000'000 / rate);
        for (std::size_t i = 0; i < asked.size(); ++i) {
            if (startedAt[i] || now < start + asked[i])
                continue;
            const auto placement = timeline.place(start + asked[i], first, frames, now);
            ASSERT_NE(placement.kind, SoundTimeline::Placement::Drop) << "sound " << i;
            if (placement.kind == SoundTimeline::Placement::Start)
                startedAt[i] = first + placement.offset;
        }
    }
    ASSERT_TRUE(startedAt[0] && startedAt[1]);
    EXPECT_EQ(*startedAt[1] - *startedAt[0], rate / 20);
}

} // namespace
