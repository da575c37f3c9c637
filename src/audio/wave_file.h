// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audio {

// The bytes of a RIFF/WAVE file holding mono 16-bit PCM samples.
std::string waveFileBytes(const std::vector<std::int16_t>& samples, int sampleRate);

// Reads the samples of a RIFF/WAVE file a piece at a time, so a file of any length can be
// played without holding it all. It knows the uncompressed encodings: integer PCM of 8, 16,
// 24 or 32 bits and floating point of 32 or 64 bits, plain or in the extensible format.
class WaveReader {
public:
    enum class Encoding { Unsigned8, Signed16, Signed24, Signed32, Float32, Float64 };

    explicit WaveReader(const std::filesystem::path& file);
    // Whether the file is a wave file of a known encoding with samples to play.
    bool ok() const { return ok_; }
    Encoding encoding() const { return encoding_; }
    int channels() const { return channels_; }
    int rate() const { return rate_; }
    int bytesPerFrame() const { return blockAlign_; }
    // The frames the file really holds: a declared length past its end does not count.
    std::uint64_t frames() const { return frames_; }
    // Reads up to `count` frames as they are in the file; returns the frames read, 0 at the end.
    std::size_t read(std::vector<char>& out, std::size_t count);

private:
    bool parse();

    std::ifstream in_;
    bool ok_ = false;
    Encoding encoding_ = Encoding::Signed16;
    int channels_ = 0;
    int rate_ = 0;
    int blockAlign_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t left_ = 0;
};

} // namespace audio
