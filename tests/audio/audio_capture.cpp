// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio_capture.h"

#include "audio/wave_file.h"
#include "private_env.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace soundtest {

namespace {

// Sends SDL's output to a raw file, turns that file back into samples and measures them, and
// writes the WAV tones that serve as input. useDiskAudio and captured meet only through the path
// given here, so useDiskAudio has to run before the stream opens. The measuring functions work on
// the left-channel samples captured returns, with times in seconds from the first sample.
std::filesystem::path diskFile() { return testenv::root() / "stream.raw"; }

} // namespace

std::filesystem::path useDiskAudio()
{
    // Overwriting matters: a test may have set another driver earlier, and calling this again must
    // replace it.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", diskFile().c_str(), 1);
    return diskFile();
}

std::vector<std::int16_t> captured()
{
    const std::string bytes = testenv::readFile(diskFile());
    std::vector<std::int16_t> left;
    // A stereo frame is four bytes, left sample first. The file may still be growing, so an
    // incomplete last frame is left out.
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = static_cast<unsigned char>(bytes[i + 1]);
        // Going through unsigned char keeps a low byte of 0x80 or more from sign-extending over
        // the high one: bytes 18 fc give 0xfc18, which is -1000.
        left.push_back(static_cast<std::int16_t>(low | (high << 8)));
    }
    return left;
}

void waitSeconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::vector<Span> soundingSpans(const std::vector<std::int16_t>& samples, int threshold)
{
    // 441 samples, so span edges fall on 10 ms steps, except where the recording ends inside a
    // window.
    constexpr std::size_t window = rate / 100;
    constexpr double joinGap = 0.05;
    std::vector<Span> spans;
    for (std::size_t start = 0; start < samples.size(); start += window) {
        const std::size_t end = std::min(samples.size(), start + window);
        int peak = 0;
        for (std::size_t i = start; i < end; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        if (peak <= threshold)
            continue;
        const double from = static_cast<double>(start) / rate;
        const double to = static_cast<double>(end) / rate;
        // Loud windows starting at 0 and 0.05 s leave a 0.04 s gap and become one span; starting
        // at 0 and 0.07 s they stay two.
        if (!spans.empty() && from - spans.back().end < joinGap)
            spans.back().end = to;
        else
            spans.push_back({from, to});
    }
    return spans;
}

double frequency(const std::vector<std::int16_t>& samples, double from, double to)
{
    const auto first = static_cast<std::size_t>(from * rate);
    const auto last = std::min(samples.size(), static_cast<std::size_t>(to * rate));
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0))
            ++crossings;
    }
    // A tone crosses zero twice a cycle: 264 crossings in 0.3 s give 440 Hz. An empty stretch
    // gives 0 rather than a division by zero.
    return last > first ? crossings / 2.0 / (static_cast<double>(last - first) / rate) : 0;
}

double levelDb(const std::vector<std::int16_t>& samples, double from, double to)
{
    const auto first = static_cast<std::size_t>(from * rate);
    const auto last = std::min(samples.size(), static_cast<std::size_t>(to * rate));
    double sum = 0;
    for (std::size_t i = first; i < last; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    const double mean = last > first ? sum / static_cast<double>(last - first) : 0;
    // The mean is of squares, hence 10 and not 20: a steady 16384 gives a ratio of 0.25, or -6.02
    // dB.
    return 10 * std::log10(mean / (32768.0 * 32768.0));
}

void writeTone(const std::filesystem::path& file, double hertz, double seconds)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(
            8000 * std::sin(2 * M_PI * hertz * static_cast<double>(i) / rate));
    testenv::writeFile(file, audio::waveFileBytes(samples, rate));
}

void writeToneAs(const std::filesystem::path& file, double hertz, double seconds, int bits,
                 bool floating, int channels, int fileRate)
{
    const auto frames = static_cast<std::uint32_t>(seconds * fileRate);
    const std::uint32_t block = static_cast<std::uint32_t>(channels * bits / 8);
    const std::uint32_t dataSize = frames * block;
    std::string header = "RIFF";
    const auto putLittle = [](std::string& out, std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    putLittle(header, 36 + dataSize, 4);
    header += "WAVEfmt ";
    putLittle(header, 16, 4);
    // WAV format tags: 3 is IEEE floating point, 1 is integer PCM.
    putLittle(header, floating ? 3 : 1, 2);
    putLittle(header, static_cast<std::uint64_t>(channels), 2);
    putLittle(header, static_cast<std::uint64_t>(fileRate), 4);
    putLittle(header, static_cast<std::uint64_t>(fileRate) * block, 4);
    putLittle(header, block, 2);
    putLittle(header, static_cast<std::uint64_t>(bits), 2);
    header += "data";
    putLittle(header, dataSize, 4);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << header;
    std::string piece;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double value = 0.25 * std::sin(2 * M_PI * hertz * i / fileRate);
        for (int c = 0; c < channels; ++c) {
            // Floating-point samples are copied as they lie in memory, which matches WAV's byte
            // order on a little-endian machine.
            if (floating && bits == 32) {
                const auto single = static_cast<float>(value);
                piece.append(reinterpret_cast<const char*>(&single), 4);
            } else if (floating) {
                piece.append(reinterpret_cast<const char*>(&value), 8);
            } else if (bits == 8) {
                // 8-bit WAV samples are unsigned around 128, so the peaks of 0.25 and -0.25 become
                // 160 and 96.
                putLittle(piece, static_cast<std::uint64_t>(std::lround(128 + 127 * value)), 1);
            } else {
                const double scale = std::ldexp(1.0, bits - 1) - 1;
                // A negative sample wraps modulo 2^64 in the cast, so its low bytes are already
                // its two's complement form at 16, 24 or 32 bits.
                putLittle(piece, static_cast<std::uint64_t>(std::llround(scale * value)), bits / 8);
            }
        }
        if (piece.size() > 65536) {
            out << piece;
            piece.clear();
        }
    }
    // Writes the remainder that never reached the 64 KiB flush, which for a short tone is all of
    // it.
    out << piece;
}

double secondsBehind(std::chrono::steady_clock::time_point since,
                     const std::vector<std::int16_t>& samples)
{
    // One sample stands for one frame: 88200 samples after 3 s mean 1 s behind. Time between
    // `since` and the stream's opening counts too.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count()
        - static_cast<double>(samples.size()) / rate;
}

} // namespace soundtest
