// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/wave_file.h"

#include <array>
#include <optional>

namespace audio {

namespace {

// Builds a mono 16-bit wave file in memory and reads wave files from disk, both through a pair of
// helpers that put and take little-endian numbers whatever the machine's byte order. On the
// reading side, the constructor walks the chunks up to the sample data and leaves the stream at
// its first byte. Each read then takes whole frames from there, counting down the frames left, so
// nothing else may move the stream in between.
void putLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// Starts from the last byte, the highest: 44 ac 00 00 gives 0xac44, 44100. The cast keeps a byte
// above 0x7f from being sign-extended over the others.
std::uint32_t littleEndian(const char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

constexpr std::uint32_t kPcm = 1;
constexpr std::uint32_t kFloat = 3;
constexpr std::uint32_t kExtensible = 0xfffe;

// Expects the extensible tag to be resolved already; left as it is, it matches nothing here and
// the file is refused.
std::optional<WaveReader::Encoding> encodingOf(std::uint32_t tag, std::uint32_t bits)
{
    using Encoding = WaveReader::Encoding;
    if (tag == kPcm) {
        switch (bits) {
        case 8: return Encoding::Unsigned8;
        case 16: return Encoding::Signed16;
        case 24: return Encoding::Signed24;
        case 32: return Encoding::Signed32;
        default: return std::nullopt;
        }
    }
    if (tag == kFloat && bits == 32)
        return Encoding::Float32;
    if (tag == kFloat && bits == 64)
        return Encoding::Float64;
    return std::nullopt;
}

} // namespace

std::string waveFileBytes(const std::vector<std::int16_t>& samples, int sampleRate)
{
    constexpr int channels = 1;
    constexpr int bytesPerSample = 2;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * bytesPerSample);
    std::string out;
    out.reserve(44 + dataSize);
    out += "RIFF";
    // The RIFF size leaves out its own 8 bytes: 44 of header less 8 is 36.
    putLittleEndian(out, 36 + dataSize, 4);
    out += "WAVEfmt ";
    putLittleEndian(out, 16, 4); // size of the format block
    putLittleEndian(out, 1, 2); // PCM
    putLittleEndian(out, channels, 2);
    putLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
    putLittleEndian(out, static_cast<std::uint32_t>(sampleRate * channels * bytesPerSample), 4);
    putLittleEndian(out, channels * bytesPerSample, 2);
    putLittleEndian(out, 8 * bytesPerSample, 2);
    out += "data";
    putLittleEndian(out, dataSize, 4);
    for (std::int16_t s : samples)
        putLittleEndian(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

WaveReader::WaveReader(const std::filesystem::path& file)
{
    // With the error code, a missing file leaves ok_ false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return;
    in_.open(file, std::ios::binary);
    ok_ = in_ && parse();
}

bool WaveReader::parse()
{
    std::array<char, 12> riff{};
    if (!in_.read(riff.data(), riff.size()) || std::string(riff.data(), 4) != "RIFF"
        || std::string(riff.data() + 8, 4) != "WAVE")
        return false;
    bool haveFormat = false;
    while (true) {
        std::array<char, 8> header{};
        if (!in_.read(header.data(), header.size()))
            return false;
        const std::string id(header.data(), 4);
        const std::uint32_t size = littleEndian(header.data() + 4, 4);
        // A format block outside these sizes is skipped like an unknown chunk, so the data chunk
        // then finds no format and the file is refused.
        if (id == "fmt " && size >= 16 && size <= 1024) {
            std::vector<char> format(size);
            if (!in_.read(format.data(), size))
                return false;
            std::uint32_t tag = littleEndian(format.data(), 2);
            channels_ = static_cast<int>(littleEndian(format.data() + 2, 2));
            rate_ = static_cast<int>(littleEndian(format.data() + 4, 4));
            blockAlign_ = static_cast<int>(littleEndian(format.data() + 12, 2));
            const std::uint32_t bits = littleEndian(format.data() + 14, 2);
            // The extensible format names the real one in the first two bytes of its GUID.
            if (tag == kExtensible && size >= 26)
                tag = littleEndian(format.data() + 24, 2);
            const auto encoding = encodingOf(tag, bits);
            // Frames must be packed: 24-bit stereo needs a block of 6 bytes, not 8. This also
            // makes the block at least one byte, so the division below is never by zero.
            if (!encoding || channels_ < 1 || channels_ > 8 || rate_ < 1000 || rate_ > 384000
                || blockAlign_ != channels_ * static_cast<int>(bits / 8))
                return false;
            encoding_ = *encoding;
            haveFormat = true;
            // Chunks start at even offsets, so an odd size is followed by a padding byte.
            if (size % 2)
                in_.ignore(1);
        } else if (id == "data") {
            if (!haveFormat)
                return false;
            const auto start = static_cast<std::uint64_t>(in_.tellg());
            in_.seekg(0, std::ios::end);
            const auto end = static_cast<std::uint64_t>(in_.tellg());
            in_.seekg(static_cast<std::streamoff>(start));
            // Declared 1000 bytes with 403 present and 4 to a frame gives 100 frames; the broken
            // last one is dropped.
            frames_ = std::min<std::uint64_t>(size, end - start) / blockAlign_;
            left_ = frames_;
            return frames_ > 0;
        } else {
            // A seek past the end shows up at the next header read, which fails and ends the loop.
            in_.seekg(size + (size % 2), std::ios::cur);
        }
    }
}

std::size_t WaveReader::read(std::vector<char>& out, std::size_t count)
{
    // Stopping at the frames left keeps chunks after the data from being read as sound.
    const std::size_t frames = std::min<std::uint64_t>(count, left_);
    out.resize(frames * blockAlign_);
    // A short read counts as a failure: its partial bytes are discarded and later calls return 0
    // too.
    if (!ok_ || frames == 0 || !in_.read(out.data(), static_cast<std::streamsize>(out.size()))) {
        left_ = 0;
        out.clear();
        return 0;
    }
    left_ -= frames;
    return frames;
}

} // namespace audio
