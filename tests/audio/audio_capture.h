// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Hearing what the sound device played: SDL's disk driver writes the mixed stream to a private
// file in real time (44.1 kHz, 16-bit, stereo), and these helpers read it back.
namespace soundtest {

constexpr int rate = 44100;

// Routes SDL's output into a file in the test's private folder and returns that file.
std::filesystem::path useDiskAudio();
// The left channel of what was written so far; empty when the stream never opened.
std::vector<std::int16_t> captured();
void waitSeconds(double seconds);
// How far SDL's disk driver fell behind the clock since the stream opened, at or after `since`:
// it sleeps a buffer's length after writing each one, so a starved device thread writes fewer
// frames than the time that passed. Timing is then rightly given up (sounds placed afresh or
// dropped), and a test of timing can tell nothing.
double secondsBehind(std::chrono::steady_clock::time_point since,
                     const std::vector<std::int16_t>& samples);
constexpr double tooFarBehind = 0.3;

struct Span {
    double start; // seconds from the start of the stream
    double end;
    double length() const { return end - start; }
};
// The stretches louder than threshold, joined across gaps shorter than 50 ms.
std::vector<Span> soundingSpans(const std::vector<std::int16_t>& samples, int threshold = 300);
// The frequency in a stretch, from its zero crossings; good for plain tones.
double frequency(const std::vector<std::int16_t>& samples, double from, double to);

// The root-mean-square level of a stretch in decibels of full scale (-inf when silent).
double levelDb(const std::vector<std::int16_t>& samples, double from, double to);

// A sine tone as a mono 16-bit WAV file.
void writeTone(const std::filesystem::path& file, double hertz, double seconds);
// A sine tone in any uncompressed encoding: bits 8, 16, 24 or 32 of integer PCM, or 32 or
// 64 of floating point; every channel the same. Written a piece at a time, so it may be long.
void writeToneAs(const std::filesystem::path& file, double hertz, double seconds, int bits,
                 bool floating, int channels, int fileRate);
} // namespace soundtest
