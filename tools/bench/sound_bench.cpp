// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// How quickly a sound starts and what the sound layer costs while the clock is quiet.
// Runs on SDL's disk driver in a private folder and prints:
//   - the delay from a play call to the first non-silent sample the driver writes,
//     for a waveform and a MIDI file, with the stream closed (it must open first) and open;
//     a real device adds its own buffering to that;
//   - after the stream has closed again: CPU time, wake-ups, threads and memory of the idle
//     process over a quiet stretch.
//   - with a WAV file named: the peak memory while the first seconds of it play, e.g. an
//     hour-long file, which is read as it plays.
// usage: sound_bench [quiet seconds, default 30] [repetitions, default 5] [long WAV file]
#include "audio/sdl_audio.h"
#include "audio/wave_file.h"
#include "sound/player.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

fs::path work;
fs::path stream() { return work / "stream.raw"; }

void sleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

void writeFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A tone that is loud from its first sample.
void writeTone(const fs::path& file)
{
    std::vector<std::int16_t> samples(44100 / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::cos(2 * M_PI * 440 * i / 44100.0));
    writeFile(file, audio::waveFileBytes(samples, 44100));
}

// One organ note of half a second, starting at once.
void writeMidi(const fs::path& file)
{
    const std::string track("\x00\xc0\x13\x00\x90\x45\x64\x83\x60\x80\x45\x00\x00\xff\x2f\x00", 16);
    std::string bytes("MThd\0\0\0\6\0\0\0\1\x01\xe0MTrk\0\0\0", 21);
    bytes += static_cast<char>(track.size());
    writeFile(file, bytes + track);
}

// Milliseconds from the call to the moment the disk driver wrote the first non-silent sample
// after it: the device's own delay, its placement ahead of the buffer being mixed included.
double delayOf(const std::function<void()>& play)
{
    std::error_code ec;
    std::uintmax_t seen = fs::file_size(stream(), ec);
    if (ec)
        seen = 0;
    const auto start = Clock::now();
    play();
    while (Clock::now() - start < std::chrono::seconds(10)) {
        // Each new stream starts the file afresh.
        if (fs::file_size(stream(), ec) < seen || ec)
            seen = 0;
        std::ifstream in(stream(), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(seen));
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        const auto now = Clock::now();
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            std::int16_t sample;
            std::memcpy(&sample, &bytes[i], 2);
            if (std::abs(sample) > 300)
                return std::chrono::duration<double, std::milli>(now - start).count();
        }
        seen += bytes.size() & ~std::size_t(1);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return NAN;
}

void waitUntilClosed(const audio::SdlSoundDevice& device)
{
    while (device.streamOpen())
        sleepSeconds(0.05);
}

struct Figures {
    std::vector<double> ms;
    void print(const char* what) const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%-34s median %7.1f ms   min %7.1f   max %7.1f   (n=%zu)\n", what,
                    sorted[sorted.size() / 2], sorted.front(), sorted.back(), sorted.size());
    }
};

std::string statusField(const fs::path& status, const std::string& key)
{
    std::ifstream in(status);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return {};
}

long contextSwitches()
{
    long total = 0;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        total += std::atol(statusField(task.path() / "status", "voluntary_ctxt_switches").c_str());
        total += std::atol(
            statusField(task.path() / "status", "nonvoluntary_ctxt_switches").c_str());
    }
    return total;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const double quietSeconds = argc > 1 ? std::atof(argv[1]) : 30;
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;
    std::string pattern = (fs::temp_directory_path() / "sound-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    work = pattern;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", stream().c_str(), 1);
    writeTone(work / "tone.wav");
    writeMidi(work / "tune.mid");
    const std::string tone = (work / "tone.wav").string();
    const std::string tune = (work / "tune.mid").string();

    std::printf("RSS before the sound layer: %s\n",
                statusField("/proc/self/status", "VmRSS").c_str());
    audio::SdlSoundDevice device;
    if (argc > 3) {
        sound::PlayFile(device, fs::absolute(argv[3]).string());
        sleepSeconds(8);
        std::printf("playing %s for 8 s: RSS %s, peak RSS %s\n", argv[3],
                    statusField("/proc/self/status", "VmRSS").c_str(),
                    statusField("/proc/self/status", "VmHWM").c_str());
        fs::remove_all(work);
        return 0;
    }
    Figures waveClosed, waveOpen, midiClosed, midiOpen;
    for (int i = 0; i < repetitions; ++i) {
        waitUntilClosed(device);
        waveClosed.ms.push_back(delayOf([&] { sound::PlayFile(device, tone); }));
        sleepSeconds(0.7);
        waveOpen.ms.push_back(delayOf([&] { sound::PlayFile(device, tone); }));
        sleepSeconds(0.7);

        waitUntilClosed(device);
        midiClosed.ms.push_back(delayOf([&] { sound::PlayFile(device, tune); }));
        sound::CloseMidi(device);
        sleepSeconds(0.3);
        midiOpen.ms.push_back(delayOf([&] { sound::PlayFile(device, tune); }));
        sound::CloseMidi(device);
    }
    waveClosed.print("WAV, stream closed:");
    waveOpen.print("WAV, stream open:");
    midiClosed.print("MIDI, stream closed:");
    midiOpen.print("MIDI, stream open:");

    waitUntilClosed(device);
    const double cpu0 = cpuSeconds();
    const long switches0 = contextSwitches();
    const auto start = Clock::now();
    sleepSeconds(quietSeconds);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("idle for %.0f s with no stream open (open now: %s):\n", elapsed,
                device.streamOpen() ? "yes" : "no");
    std::printf("  CPU %.3f ms/s, wake-ups %.2f/s (all threads, the bench's own sleep included)\n",
                (cpuSeconds() - cpu0) * 1000 / elapsed, (contextSwitches() - switches0) / elapsed);
    std::string threads;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        threads += " " + name;
    }
    std::printf("  threads:%s; RSS %s, peak RSS %s\n", threads.c_str(),
                statusField("/proc/self/status", "VmRSS").c_str(),
                statusField("/proc/self/status", "VmHWM").c_str());
    fs::remove_all(work);
    return 0;
}
