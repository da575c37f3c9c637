// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// The real sound device, heard through SDL's disk driver.
#include "audio/sdl_audio.h"
#include "audio_capture.h"
#include "midi_files.h"
#include "private_env.h"
#include "sound/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <sstream>
#include <string_view>
#include <thread>
#include <unistd.h>

using namespace soundtest;
using namespace std::string_view_literals;

namespace {

class SoundDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        useDiskAudio();
        std::filesystem::current_path(testenv::root());
    }
    std::filesystem::path file(const std::string& name) { return testenv::root() / name; }

    audio::SdlSoundDevice device;
};

TEST_F(SoundDevice, WaveFilePlaysWhateverTheCaseOfItsExtension)
{
    writeTone(file("tone.WaV"), 440, 0.4);
    sound::PlayFile(device, "tone.WaV");
    waitSeconds(1.0);

    const auto samples = captured();
    const auto spans = soundingSpans(samples);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_NEAR(spans[0].length(), 0.4, 0.03);
    EXPECT_NEAR(frequency(samples, spans[0].start + 0.05, spans[0].end - 0.05), 440, 10);
}

TEST_F(SoundDevice, NewWaveCutsTheOneStillPlaying)
{
    writeTone(file("long.wav"), 440, 2.0);
    writeTone(file("short.wav"), 1000, 0.3);
    sound::PlayFile(device, file("long.wav"));
    waitSeconds(0.5);
    sound::PlayFile(device, file("short.wav"));
    waitSeconds(2.0);

    const auto samples = captured();
    const auto spans = soundingSpans(samples);
    ASSERT_EQ(spans.size(), 1u);
    const Span heard = spans[0];
    EXPECT_LT(heard.length(), 1.2) << "the long tone must stop when the short one starts";
    EXPECT_NEAR(frequency(samples, heard.start + 0.05, heard.start + 0.25), 440, 10);
    EXPECT_NEAR(frequency(samples, heard.end - 0.25, heard.end - 0.05), 1000, 10);
}

// The frames where a sound begins after at least 50 ms of silence.
std::vector<std::size_t> onsets(const std::vector<std::int16_t>& samples)
{
    std::vector<std::size_t> found;
    std::size_t quiet = rate;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) <= 300) {
            ++quiet;
            continue;
        }
        if (quiet >= rate / 20)
            found.push_back(i);
        quiet = 0;
    }
    return found;
}

TEST_F(SoundDevice, SoundsAskedForOnTheTimersHundredthsStartOnThemToTheSample)
{
    writeTone(file("tick.wav"), 1000, 0.15);
    using Clock = std::chrono::steady_clock;
    // Spacings that fall anywhere within the 100 ms buffers the stream is mixed in; the test's
    // own sleeps add a timer's jitter.
    const std::vector<int> askedMs = {0, 340, 600, 980, 1240, 1700};
    std::vector<double> lateMs;
    const Clock::time_point start = Clock::now();
    for (const int ms : askedMs) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
        const Clock::time_point asked = Clock::now();
        sound::PlayFile(device, "tick.wav");
        lateMs.push_back(std::chrono::duration<double, std::milli>(asked - start).count() - ms);
    }
    waitSeconds(1.0);

    const auto samples = captured();
    if (const double behind = secondsBehind(start, samples); behind > tooFarBehind)
        GTEST_SKIP() << "the device thread fell " << behind << " s behind the clock";
    const auto heard = onsets(samples);
    ASSERT_EQ(heard.size(), askedMs.size());
    // A machine busy enough to wake the test 4 ms late puts that request on another
    // hundredth, as it would a timer's.
    std::vector<std::size_t> onTime;
    for (std::size_t i = 1; i < heard.size(); ++i)
        if (std::abs(lateMs[i] - lateMs[0]) <= 4)
            onTime.push_back(i);
    if (onTime.size() < 2)
        GTEST_SKIP() << "the machine is too busy to tell: the test woke late for most sounds";
    for (const std::size_t i : onTime)
        EXPECT_EQ(static_cast<int>(heard[i] - heard[0]), askedMs[i] * rate / 1000) << "sound " << i;
}

TEST_F(SoundDevice, SoundNamesThatAreNoWaveOrMidiFilePlayNothing)
{
    // Real, playable files stand behind each name, so only the name keeps them silent.
    for (const char* name : {"tone.wave", "tone.wav ", "BEEP"})
        writeTone(file(name), 440, 0.3);
    writeMidiNote(file("tune.midi"), 69, 0.5);

    for (const std::string name :
         {"missing.wav", "tone.wave", "tune.midi", "tone.wav ", "BEEP", ""}) {
        SCOPED_TRACE("name \"" + name + "\"");
        sound::PlayFile(device, name);
        waitSeconds(0.4);
        EXPECT_TRUE(soundingSpans(captured()).empty());
    }
}

TEST_F(SoundDevice, BeepIsAShortAudibleTone)
{
    device.beep();
    waitSeconds(0.8);

    const auto samples = captured();
    const auto spans = soundingSpans(samples);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_GT(spans[0].length(), 0.1);
    EXPECT_LT(spans[0].length(), 0.4);
    // A span starts on the 10 ms window its first sounding sample falls in.
    EXPECT_NEAR(frequency(samples, spans[0].start + 0.01, spans[0].start + 0.11), 880, 40);
}

TEST_F(SoundDevice, VolumeScalesWhatThePlayerPlays)
{
    writeTone(file("tone.wav"), 440, 0.4);
    // A piano note: loud enough to measure, quiet enough that music's peak holding stays out.
    writeMidiNote(file("tune.mid"), 69, 0.6, 0);
    const auto loudness = [&](const std::function<void()>& play, double seconds) {
        const std::size_t before = captured().size();
        play();
        waitSeconds(seconds);
        const auto samples = captured();
        const std::vector<std::int16_t> heard(samples.begin() + static_cast<long>(before),
                                              samples.end());
        const auto spans = soundingSpans(heard, 30);
        return spans.empty() ? -std::numeric_limits<double>::infinity()
                             : levelDb(heard, spans[0].start, spans[0].end);
    };
    const auto wave = [&] { sound::PlayFile(device, "tone.wav"); };
    const auto midi = [&] {
        sound::CloseMidi(device);
        sound::PlayFile(device, "tune.mid");
    };

    // Each wait leaves room for a busy machine's device thread to play the whole sound.
    const double fullWave = loudness(wave, 1.2);
    const double fullMidi = loudness(midi, 2.5);
    device.setVolume(50);
    EXPECT_NEAR(loudness(wave, 1.2) - fullWave, -6.02, 1.0);
    EXPECT_NEAR(loudness(midi, 2.5) - fullMidi, -6.02, 1.0);
    device.setVolume(-20);
    EXPECT_EQ(loudness([&] { device.beep(); }, 0.6), -INFINITY) << "below 0 is silence";
    device.setVolume(250);
    EXPECT_NEAR(loudness(wave, 1.2), fullWave, 0.2) << "above 100 is full loudness";
}

// The loudest stretch of `seconds` in what was captured, in dB of full scale, and its peak.
std::pair<double, int> loudest(const std::vector<std::int16_t>& samples, double seconds)
{
    const auto window = static_cast<std::size_t>(seconds * rate);
    double sum = 0;
    double best = 0;
    int peak = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        if (i >= window)
            sum -= static_cast<double>(samples[i - window]) * samples[i - window];
        best = std::max(best, sum);
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return {10 * std::log10(best / static_cast<double>(window) / (32768.0 * 32768.0)), peak};
}

TEST_F(SoundDevice, MidiMelodyComesOutAsLoudAsTheBellAndAFullChordDoesNotClip)
{
    std::filesystem::copy_file(std::filesystem::path(TINTALEX_BIN_DIR) / "cloche1.wav",
                               file("bell.wav"));
    constexpr int piano = 0;
    writeMidiChords(file("melody.mid"), {{60}, {62}, {64}, {65}, {67}, {65}, {64}, {60}}, 0.4, 100,
                    piano);
    writeMidiChords(file("chord.mid"), {{36, 48, 52, 55, 60, 64, 67, 72, 76, 79}}, 1.5, 127, piano);
    const auto heard = [&](const char* name, double seconds) {
        const std::size_t before = captured().size();
        sound::PlayFile(device, name);
        waitSeconds(seconds);
        sound::CloseMidi(device);
        const auto samples = captured();
        return loudest({samples.begin() + static_cast<long>(before), samples.end()}, 0.4);
    };

    const auto [bell, bellPeak] = heard("bell.wav", 2.5);
    const auto [melody, melodyPeak] = heard("melody.mid", 4.5);
    const auto [chord, chordPeak] = heard("chord.mid", 2.5);
    std::printf("loudest 400 ms: bell %.1f dB (peak %d), melody %.1f dB (peak %d), chord %.1f dB "
                "(peak %d)\n",
                bell, bellPeak, melody, melodyPeak, chord, chordPeak);
    EXPECT_NEAR(melody, bell, 3.0);
    EXPECT_LT(chordPeak, 32767) << "a full chord is not clipped";
}

// Standard error sent to a file for as long as it lives.
class StandardErrorToFile {
public:
    explicit StandardErrorToFile(const std::filesystem::path& file) : saved_(dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    ~StandardErrorToFile()
    {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    StandardErrorToFile(const StandardErrorToFile&) = delete;
    StandardErrorToFile& operator=(const StandardErrorToFile&) = delete;

private:
    int saved_;
};

TEST_F(SoundDevice, MusicWithMoreNotesThanVoicesLeavesTheNextSoundWholeAndStandardErrorQuiet)
{
    // Every key of a piano struck twelve times at once, forty times over: more notes at a time
    // than the synthesizer has voices and room for, which it complains of by the hundred.
    std::vector<int> everyKey;
    for (int strike = 0; strike < 12; ++strike)
        for (int key = 21; key <= 108; ++key)
            everyKey.push_back(key);
    constexpr int piano = 0;
    writeMidiChords(file("dense.mid"), std::vector(40, everyKey), 0.05, 127, piano);
    writeTone(file("tone.wav"), 440, 0.4);
    const auto start = std::chrono::steady_clock::now();
    {
        StandardErrorToFile quiet(file("stderr.txt"));
        sound::PlayFile(device, "dense.mid");
        waitSeconds(5.0);
        sound::PlayFile(device, "tone.wav");
        waitSeconds(2.0);
    }

    const auto samples = captured();
    const auto spans = soundingSpans(samples);
    // A synthesizer slower than the clock leaves the music still sounding when the tone comes.
    if (const double behind = secondsBehind(start, samples);
        spans.size() < 2 && behind > tooFarBehind)
        GTEST_SKIP() << "the device thread fell " << behind << " s behind the clock";
    ASSERT_GE(spans.size(), 2u) << "the music, then the tone";
    EXPECT_NEAR(spans.back().length(), 0.4, 0.03);
    EXPECT_NEAR(frequency(samples, spans.back().start + 0.05, spans.back().end - 0.05), 440, 10);
    // Nothing but the disk driver's own notice, which it gives on every run (warnings pass
    // unasked): none of the synthesizer's complaints.
    std::istringstream said(testenv::readFile(file("stderr.txt")));
    for (std::string line; std::getline(said, line);)
        EXPECT_NE(line.rfind("tintalex.sound: SDL: ", 0), std::string::npos) << line;
}

TEST_F(SoundDevice, MidiFileMakesMusicEvenWithBlanksInItsPath)
{
    writeMidiNote(file("my tunes/tune one.MID"), 69, 0.8);
    sound::PlayFile(device, "my tunes/tune one.MID");
    waitSeconds(2.5);

    const auto spans = soundingSpans(captured());
    ASSERT_FALSE(spans.empty());
    EXPECT_GT(spans[0].length(), 0.7);
}

TEST_F(SoundDevice, SecondMidiWithoutCloseReplaysTheFirstFile)
{
    writeMidiNote(file("short.mid"), 69, 0.3);
    writeMidiNote(file("long.mid"), 69, 3.0);
    sound::PlayFile(device, "short.mid");
    // The synthesizer counts a file as playing for a few seconds after its last note.
    waitSeconds(5.0);
    sound::PlayFile(device, "long.mid");
    waitSeconds(3.5);

    const auto spans = soundingSpans(captured());
    ASSERT_EQ(spans.size(), 2u) << "the first file sounds twice";
    for (const Span& span : spans)
        EXPECT_LT(span.length(), 1.5) << "the three-second file was never opened";
}

TEST_F(SoundDevice, CloseMidiStopsTheMusicAndFreesTheAlias)
{
    writeMidiNote(file("long.mid"), 69, 3.0);
    writeMidiNote(file("other.mid"), 57, 0.5);
    sound::PlayFile(device, "long.mid");
    // The instruments load first, which takes a while on a busy machine.
    for (int i = 0; i < 50 && soundingSpans(captured()).empty(); ++i)
        waitSeconds(0.1);
    waitSeconds(0.5);
    sound::CloseMidi(device);
    waitSeconds(1.0);
    const auto beforeOther = soundingSpans(captured());
    ASSERT_EQ(beforeOther.size(), 1u);
    EXPECT_LT(beforeOther[0].length(), 1.3);

    sound::PlayFile(device, "other.mid");
    waitSeconds(1.5);
    EXPECT_EQ(soundingSpans(captured()).size(), 2u);
}

TEST_F(SoundDevice, StreamClosesAfterQuietAndOpensAgainForTheNextSound)
{
    writeTone(file("tone.wav"), 440, 0.2);
    EXPECT_FALSE(device.streamOpen());
    sound::PlayFile(device, "tone.wav");
    waitSeconds(2.0);
    EXPECT_TRUE(device.streamOpen()) << "strokes 1.42 s apart keep one stream";

    for (int i = 0; i < 40 && device.streamOpen(); ++i)
        waitSeconds(0.1);
    EXPECT_FALSE(device.streamOpen());

    sound::PlayFile(device, "tone.wav");
    waitSeconds(0.6);
    EXPECT_TRUE(device.streamOpen());
    EXPECT_EQ(soundingSpans(captured()).size(), 1u);
}

TEST_F(SoundDevice, WithoutAnyDeviceAllIsSilentAndTheNextSoundTriesAgain)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    writeTone(file("tone.wav"), 440, 0.3);
    writeMidiNote(file("tune.mid"), 69, 0.3);
    sound::PlayFile(device, "tone.wav");
    sound::PlayFile(device, "tune.mid");
    device.beep();
    waitSeconds(0.3);
    EXPECT_FALSE(device.streamOpen());

    useDiskAudio();
    sound::PlayFile(device, "tone.wav");
    waitSeconds(0.6);
    EXPECT_EQ(soundingSpans(captured()).size(), 1u);
}

TEST_F(SoundDevice, BrokenFilesAndAMissingSoundFontStaySilentWithoutHarm)
{
    setenv("SDL_SOUNDFONTS", file("missing.sf2").c_str(), 1);
    // Their lengths counted by the compiler: the bytes hold NULs.
    testenv::writeFile(file("broken.wav"), std::string("RIFF\x10\0\0\0WAVEjunkjunk"sv));
    testenv::writeFile(file("broken.mid"), std::string("MThd\0\0\0\6\0\0\0\1\1\xe0MTrk\xff\xff"sv));
    writeTone(file("tone.wav"), 440, 0.3);

    sound::PlayFile(device, "broken.wav");
    sound::PlayFile(device, "broken.mid");
    sound::CloseMidi(device);
    sound::PlayFile(device, "tone.wav");

    // The synthesizer may fall back on another SoundFont, which takes a while to load. On a
    // busy machine the first tone may come over a second after it was asked for, when it is
    // dropped: it is asked for again.
    bool toneHeard = false;
    for (int i = 0; i < 100 && !toneHeard; ++i) {
        waitSeconds(0.1);
        if (i % 20 == 19)
            sound::PlayFile(device, "tone.wav");
        const auto samples = captured();
        for (const Span& span : soundingSpans(samples)) {
            toneHeard = toneHeard
                || (std::abs(span.length() - 0.3) < 0.03
                    && std::abs(frequency(samples, span.start + 0.05, span.end - 0.05) - 440) < 10);
        }
    }
    EXPECT_TRUE(toneHeard) << "the device still plays after them";
}

} // namespace
