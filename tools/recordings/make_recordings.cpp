// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// Synthesises the two stroke sounds: a bronze bell struck once, and a cuckoo clock's call.
// Everything is computed from fixed numbers and a fixed noise sequence, so each run writes
// the same bytes.
#include "audio/wave_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr int rate = 44100;
constexpr double pi = 3.14159265358979323846;

// A small xorshift generator: the same noise on every machine and library.
class Noise {
public:
    double next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2 - 1;
    }

private:
    std::uint64_t state_ = 0x9e3779b97f4a7c15ULL;
};

// Two-pole resonator (a band-pass around centre with the given bandwidth in hertz).
class Resonator {
public:
    Resonator(double centre, double bandwidth)
    {
        const double r = std::exp(-pi * bandwidth / rate);
        a1_ = 2 * r * std::cos(2 * pi * centre / rate);
        a2_ = -r * r;
        gain_ = 1 - r;
    }
    double operator()(double in)
    {
        const double out = gain_ * in + a1_ * y1_ + a2_ * y2_;
        y2_ = y1_;
        y1_ = out;
        return out;
    }

private:
    double a1_, a2_, gain_, y1_ = 0, y2_ = 0;
};

double seconds(std::size_t i) { return static_cast<double>(i) / rate; }

// Time in which a partial falls by 60 dB, turned into its decay per second.
double decayRate(double t60) { return std::log(1000.0) / t60; }

std::vector<std::int16_t> toSamples(const std::vector<double>& signal, double peak)
{
    double loudest = 0;
    for (double s : signal)
        loudest = std::max(loudest, std::abs(s));
    std::vector<std::int16_t> out(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(signal[i] / loudest * peak * 32767));
    return out;
}

void fadeOut(std::vector<double>& signal, double length)
{
    const auto n = static_cast<std::size_t>(length * rate);
    for (std::size_t k = 0; k < n && k < signal.size(); ++k) {
        const double g = 0.5 - 0.5 * std::cos(pi * static_cast<double>(k) / n);
        signal[signal.size() - 1 - k] *= g;
    }
}

// A small bronze bell, nominal B5. Its partials keep a tuned bell's inharmonic ratios (hum,
// prime, minor-third tierce, quint, nominal and the upper ones) and each is a close pair that
// beats slowly, as in a cast bell that is not perfectly round. Higher partials die first, so
// the tone darkens as it fades; by 1.42 s, when the next stroke comes, it is about 40 dB down.
std::vector<std::int16_t> bellStroke()
{
    struct Partial {
        double ratio; // to the nominal
        double amplitude;
        double t60;
        double beat; // hertz between the two halves of the pair
    };
    const double nominal = 987.77;
    const Partial partials[] = {
        {0.251, 0.30, 2.4, 0.7},  {0.502, 0.45, 2.0, 1.1},  {0.597, 0.40, 1.7, 1.6},
        {0.755, 0.10, 1.0, 0.9},  {1.000, 1.00, 1.6, 1.3},  {1.255, 0.16, 0.8, 2.0},
        {1.340, 0.10, 0.7, 1.7},  {1.505, 0.32, 0.8, 2.3},  {2.020, 0.24, 0.6, 2.9},
        {2.530, 0.14, 0.45, 3.1}, {3.040, 0.11, 0.35, 3.7}, {3.560, 0.08, 0.3, 4.2},
        {4.130, 0.06, 0.25, 4.9}, {4.720, 0.05, 0.2, 5.3},
    };
    // The clapper's hit: high modes that ring for a few tens of milliseconds.
    const Partial strike[] = {
        {5.43, 0.10, 0.12, 0},
        {6.31, 0.08, 0.10, 0},
        {7.16, 0.06, 0.08, 0},
        {8.62, 0.05, 0.06, 0},
    };

    Noise noise;
    std::vector<double> signal(static_cast<std::size_t>(2.0 * rate));
    for (const Partial& p : partials) {
        const double f = nominal * p.ratio;
        const double phase = (noise.next() + 1) * pi;
        const double k = decayRate(p.t60);
        for (std::size_t i = 0; i < signal.size(); ++i) {
            const double t = seconds(i);
            const double pair = std::sin(2 * pi * f * t + phase)
                + 0.6 * std::sin(2 * pi * (f + p.beat) * t + phase * 1.7);
            signal[i] += p.amplitude * std::exp(-k * t) * pair / 1.6;
        }
    }
    for (const Partial& p : strike) {
        const double f = nominal * p.ratio;
        const double k = decayRate(p.t60);
        for (std::size_t i = 0; i < signal.size(); ++i) {
            const double t = seconds(i);
            signal[i] += p.amplitude * std::exp(-k * t) * std::sin(2 * pi * f * t);
        }
    }
    // Metal on metal: a burst of bright noise of a few milliseconds.
    double previous = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.03 * rate); ++i) {
        const double white = noise.next();
        const double bright = white - previous; // tilts the noise towards the highs
        previous = white;
        signal[i] += 0.35 * std::exp(-seconds(i) / 0.004) * bright;
    }
    // A contact of half a millisecond instead of a step, which would click.
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.0005 * rate); ++i)
        signal[i] *= seconds(i) / 0.0005;
    fadeOut(signal, 0.3);
    return toSamples(signal, 0.89);
}

// One pipe of the cuckoo: a stopped wooden flue pipe, blown by a bellows that sinks as it
// empties. Mostly the fundamental with weak odd harmonics, a puff of air as it starts to
// speak, breath under the tone, and the knock of the bellows' wooden lid.
void cuckooNote(std::vector<double>& signal, double start, double length, double pitch,
                Noise& noise)
{
    const double harmonics[][2] = {{1, 1.0}, {2, 0.04}, {3, 0.22}, {4, 0.02}, {5, 0.08}, {7, 0.03}};
    Resonator breathAtPitch(pitch, 120);
    Resonator breathHigh(2800, 1800);
    Resonator knock(190, 40);
    const auto first = static_cast<std::size_t>(start * rate);
    const auto count = static_cast<std::size_t>((length + 0.05) * rate);
    double phase = 0;
    for (std::size_t n = 0; n < count && first + n < signal.size(); ++n) {
        const double t = seconds(n);
        const double speak = std::min(1.0, t / 0.025);
        const double release = std::clamp((length - t) / 0.04, 0.0, 1.0);
        const double pressure = 1.0 - 0.22 * t / length;
        // The pipe speaks a little flat and settles; it sags as the bellows empties.
        const double f = pitch * (1 - 0.03 * std::exp(-t / 0.012)) * (1 - 0.006 * t / length);
        phase += 2 * pi * f / rate;
        double tone = 0;
        for (const auto& h : harmonics)
            tone += h[1] * std::sin(h[0] * phase);
        const double white = noise.next();
        const double chiff = 0.9 * std::exp(-t / 0.015);
        const double breath = breathAtPitch(white) * (1.2 + 12 * chiff)
            + breathHigh(white) * (0.01 + 0.12 * chiff);
        const double lid = knock(n < 40 ? noise.next() : 0.0) * 18;
        signal[first + n] += speak * release * pressure * (tone + breath) + lid;
    }
}

// The two falling notes of a cuckoo clock, a minor third apart, within 0.75 s so that the
// next call starts on silence.
std::vector<std::int16_t> cuckooCall()
{
    Noise noise;
    std::vector<double> signal(static_cast<std::size_t>(0.74 * rate));
    cuckooNote(signal, 0.0, 0.26, 698.46, noise);
    cuckooNote(signal, 0.32, 0.34, 587.33, noise);
    fadeOut(signal, 0.01);
    return toSamples(signal, 0.6);
}

bool write(const std::filesystem::path& file, const std::vector<std::int16_t>& samples)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << audio::waveFileBytes(samples, rate);
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_recordings <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    if (!write(folder / "cloche1.wav", bellStroke())
        || !write(folder / "coucou1.wav", cuckooCall())) {
        std::fprintf(stderr, "make_recordings: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
