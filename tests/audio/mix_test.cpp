// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// The mix on plain buffers, on a simulated clock: where sounds start, what ends them, the
// volume and the music's level.
#include "audio/sound_mix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using audio::SoundMix;
using Clock = SoundMix::Clock;
using namespace std::chrono_literals;

constexpr int rate = 44100;
constexpr int channels = 2;
constexpr int frames = 4410; // the device's buffer

// A sound of `length` frames at one level, easy to find in the output.
std::shared_ptr<audio::Source> level(std::int16_t value, int length)
{
    return std::make_shared<audio::HeldSource>(
        std::make_shared<const audio::Samples>(static_cast<std::size_t>(length) * channels, value));
}

// Buffers mixed as a sound server asks for them: each one when the server has room for it,
// holding `queued` frames ahead of what it plays; frame f is heard at heard(f). `late` delays
// the asking for the next buffer, as a busy machine would.
struct Stream {
    explicit Stream(int queued = frames) : queued(queued), mix(rate, channels, queued)
    {
        mix.start();
    }

    Clock::time_point heard(std::int64_t frame) const
    {
        return start + std::chrono::nanoseconds(frame * 1'000'000'000 / rate);
    }
    // The moment the next buffer is mixed, had the machine no delay.
    Clock::time_point now() const
    {
        return heard(mixed() - std::min<std::int64_t>(mixed(), queued));
    }
    std::int64_t mixed() const { return static_cast<std::int64_t>(out.size()) / channels; }

    void hand(Clock::time_point moment, SoundMix::Slot slot, std::shared_ptr<audio::Source> source)
    {
        mix.hand({moment, slot, std::move(source)});
    }
    // Mixes buffers holding `music` on every sample.
    void run(int buffers, std::int16_t music = 0)
    {
        for (int b = 0; b < buffers; ++b) {
            std::vector<std::int16_t> buffer(static_cast<std::size_t>(frames) * channels, music);
            mix.mix(buffer.data(), buffer.size(), now() + late);
            out.insert(out.end(), buffer.begin(), buffer.end());
        }
    }
    // The left and right samples of a frame, which must agree.
    int frame(std::int64_t index) const
    {
        const auto left = out[static_cast<std::size_t>(index) * channels];
        EXPECT_EQ(left, out[static_cast<std::size_t>(index) * channels + 1]) << "frame " << index;
        return left;
    }
    // The frames where the output changes level, from the first.
    std::vector<std::pair<std::int64_t, int>> changes() const
    {
        std::vector<std::pair<std::int64_t, int>> found;
        for (std::int64_t f = 0; f < mixed(); ++f)
            if (found.empty() || found.back().second != frame(f))
                found.emplace_back(f, frame(f));
        return found;
    }

    int queued;
    Clock::time_point start = Clock::time_point(1h);
    Clock::duration late{};
    SoundMix mix;
    std::vector<std::int16_t> out;
};

using Changes = std::vector<std::pair<std::int64_t, int>>;

struct PlacementCase {
    const char* description;
    int frame; // frames from the buffer being mixed to the one heard at the sound's moment
    int queued = frames; // what the server holds ahead
    Clock::duration fellBehind{}; // the server ran dry this long while the stream played
    bool busy = false; // most buffers asked for up to 15 ms late
};
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.description; }

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, SoundLandsOnTheFrameHeardAtItsMoment)
{
    const PlacementCase c = GetParam();
    Stream stream(c.queued);
    stream.run(20); // a stream that has played a while, some of its buffers on time
    if (c.fellBehind > Clock::duration()) {
        // The server's hole puts every frame after it that much later.
        stream.start += c.fellBehind;
        stream.run(12); // over a second: the stream's earlier pace is forgotten
    }
    const std::int64_t soundsAt = stream.mixed() + c.frame;
    const Clock::time_point moment = stream.heard(soundsAt);
    int buffer = 0;
    // Handed while the buffer before its own is mixed: as early as the look-ahead makes sure.
    while (stream.mixed() + 2 * std::int64_t{frames} <= soundsAt) {
        stream.late = c.busy && ++buffer % 4 != 0 ? std::chrono::milliseconds(buffer * 7 % 16)
                                                  : Clock::duration();
        stream.run(1);
    }
    stream.hand(moment, SoundMix::waveSlot, level(2000, 10));
    stream.run(3);

    const std::int64_t from = soundsAt - c.frame;
    Changes heard;
    for (const auto& [frame, value] : stream.changes())
        if (frame >= from)
            heard.emplace_back(frame - soundsAt, value);
    EXPECT_EQ(heard, (Changes{{0, 2000}, {10, 0}})) << "silent until its frame, from " << from;
}

// A sound placed 1, 882 and 4409 frames before the end of the buffer it falls in, on its
// first frame, and after the stream's pace changed. The bell's strokes come 1420 ms apart, 14
// buffers and 882 frames, so every stroke lands 882 frames further into its buffer.
INSTANTIATE_TEST_SUITE_P(
    Mix, Placement,
    ::testing::Values(PlacementCase{"1_frame_before_a_buffers_end", 5 * frames - 1},
                      PlacementCase{"882_frames_before_a_buffers_end", 5 * frames - 882},
                      PlacementCase{"4409_frames_before_a_buffers_end", 4 * frames + 1},
                      PlacementCase{"on_a_buffers_first_frame", 4 * frames},
                      PlacementCase{"a_bell_stroke_ahead", 62622},
                      PlacementCase{"server_holding_two_buffers", 5 * frames - 882, 2 * frames},
                      PlacementCase{"after_the_server_ran_dry_46_ms", 5 * frames - 882, frames,
                                    46ms},
                      PlacementCase{"buffers_asked_for_late", 5 * frames - 882, frames, {}, true}),
    [](const auto& info) { return std::string(info.param.description); });

TEST(SoundMix, SoundWhoseFrameWasMixedStartsAtOnceAndOneOverASecondLateIsDropped)
{
    Stream stream;
    stream.run(3);
    stream.hand(stream.heard(stream.mixed() - 441), SoundMix::waveSlot, level(1000, 10));
    stream.run(1);
    stream.hand(stream.heard(stream.mixed()) - 1100ms, SoundMix::beepSlot, level(500, 10));
    stream.run(1);
    EXPECT_EQ(stream.changes(), (Changes{{0, 0}, {3 * frames, 1000}, {3 * frames + 10, 0}}));
    EXPECT_EQ(stream.mix.takeDropped(), 1);
}

TEST(SoundMix, NewWaveEndsTheOnePlayingAtItsOwnFrameAndTheBeepEndsNothing)
{
    Stream stream;
    const auto now = stream.heard(100);
    stream.hand(now, SoundMix::waveSlot, level(1000, 20000));
    stream.hand(now, SoundMix::beepSlot, level(10, 20000));
    stream.hand(now + 100ms, SoundMix::waveSlot, level(2000, 100));
    stream.hand(now + 200ms, SoundMix::beepSlot, level(20, 100));
    stream.run(3);

    const int cut = 100 + 4410;
    EXPECT_EQ(
        stream.changes(),
        (Changes{
            {0, 0}, {100, 1010}, {cut, 2010}, {cut + 100, 10}, {cut + 4410, 20}, {cut + 4510, 0}}));
}

TEST(SoundMix, DroppedWaveStillEndsTheOneBeforeAndLeavesItsSoundUnplayed)
{
    Stream stream;
    stream.hand(stream.heard(100), SoundMix::waveSlot, level(1000, 40000));
    stream.run(2);
    // Asked so long ago that it cannot start within a second any more.
    auto source = level(2000, 100);
    const std::weak_ptr<audio::Source> late = source;
    stream.hand(stream.now() - 2s, SoundMix::waveSlot, std::move(source));
    stream.run(1);
    stream.mix.freeRetired();
    EXPECT_TRUE(late.expired());

    EXPECT_EQ(stream.changes(), (Changes{{0, 0}, {100, 1000}, {2 * frames, 0}}));
    EXPECT_EQ(stream.mix.takeDropped(), 1);
    EXPECT_EQ(stream.mix.takeDropped(), 0);
    EXPECT_FALSE(stream.mix.busy());
}

TEST(SoundMix, SoundsThatLeaveTheMixAreFreedOnlyWhenTheDeviceThreadAsks)
{
    Stream stream(0);
    std::weak_ptr<audio::Source> ended;
    std::weak_ptr<audio::Source> cut;
    {
        auto first = level(1000, 10);
        auto second = level(1000, 20000);
        ended = first;
        cut = second;
        stream.hand(stream.now(), SoundMix::beepSlot, std::move(first));
        stream.hand(stream.now(), SoundMix::waveSlot, std::move(second));
        stream.hand(stream.now() + 10ms, SoundMix::waveSlot, level(2000, 10));
    }
    stream.run(1);
    EXPECT_FALSE(ended.expired());
    EXPECT_FALSE(cut.expired());

    stream.mix.freeRetired();
    EXPECT_TRUE(ended.expired());
    EXPECT_TRUE(cut.expired());
}

struct LevelCase {
    const char* description;
    int volume;
    std::vector<std::int16_t> sounds; // one a slot
    int heard;
};
void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.description; }

class Volume : public ::testing::TestWithParam<LevelCase> {};

TEST_P(Volume, ScalesTheSumAndHoldsItInRange)
{
    const LevelCase c = GetParam();
    Stream stream(0);
    stream.mix.setVolume(c.volume);
    for (std::size_t slot = 0; slot < c.sounds.size(); ++slot)
        stream.hand(stream.now(), static_cast<SoundMix::Slot>(slot), level(c.sounds[slot], 100));
    stream.run(1);
    EXPECT_EQ(stream.frame(50), c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Mix, Volume,
    ::testing::Values(LevelCase{"full", 100, {1000, -300}, 700}, LevelCase{"half", 50, {1000}, 500},
                      LevelCase{"none", 0, {30000}, 0},
                      LevelCase{"over_before_the_volume", 50, {30000, 30000}, 30000},
                      LevelCase{"over_full_scale", 100, {30000, 30000}, 32767},
                      LevelCase{"under_full_scale", 100, {-30000, -30000}, -32768},
                      LevelCase{"above_a_hundred", 250, {1000}, 1000},
                      LevelCase{"below_nothing", -5, {1000}, 0}),
    [](const auto& info) { return std::string(info.param.description); });

TEST(SoundMix, MusicIsRaisedAndALoudChordHeldUnderFullScaleWithoutTouchingTheSounds)
{
    constexpr int ceiling = static_cast<int>(0.9f * 32767);
    Stream stream(0);
    stream.run(2, 1000);
    EXPECT_EQ(stream.frame(0), 2500);
    EXPECT_EQ(stream.frame(2 * frames - 1), 2500);

    stream.run(2, 30000);
    const auto loud = std::vector<std::int16_t>(
        stream.out.begin() + 2 * static_cast<std::ptrdiff_t>(frames) * channels, stream.out.end());
    EXPECT_LE(*std::max_element(loud.begin(), loud.end()), ceiling);
    EXPECT_GT(stream.frame(4 * frames - 1), ceiling * 0.98) << "held at the ceiling, not below";

    // The bell keeps its own level: only the music is raised.
    stream.hand(stream.now(), SoundMix::waveSlot, level(-2000, 100));
    stream.run(1, 0);
    EXPECT_EQ(stream.frame(4 * frames + 50), -2000);
}

TEST(SoundMix, ANewStreamCountsItsFramesAfreshAndForgetsTheSoundsOfTheLast)
{
    Stream stream;
    stream.hand(stream.heard(100), SoundMix::waveSlot, level(1000, 40000));
    stream.hand(stream.heard(100) + 500ms, SoundMix::beepSlot, level(1000, 10));
    stream.run(1);
    EXPECT_TRUE(stream.mix.busy());

    stream.mix.stop();
    EXPECT_FALSE(stream.mix.busy());
    stream.mix.start();
    stream.start = stream.now() + 1h; // the next stream opens much later
    stream.out.clear();
    stream.hand(stream.heard(100), SoundMix::beepSlot, level(3000, 10));
    stream.run(2);
    EXPECT_EQ(stream.changes(), (Changes{{0, 0}, {100, 3000}, {110, 0}}));
}

} // namespace
