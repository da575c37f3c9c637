// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading wave files: the encodings, broken headers and the chunks around the samples.
#include "audio/wave_file.h"
#include "private_env.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using audio::WaveReader;
using Encoding = WaveReader::Encoding;

// The lowest byte goes first: little(44100, 4) gives 44 AC 00 00 in hexadecimal, as 44100 is
// 0xAC44. Bits above the asked number of bytes are dropped.
std::string little(std::uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

// The size field counts the body without its padding. chunk("LIST", "abc") says 3 but takes 12
// bytes: four of id, four of size, three of body and a zero.
std::string chunk(const std::string& id, const std::string& body)
{
    std::string out = id + little(static_cast<std::uint32_t>(body.size()), 4) + body;
    if (body.size() % 2)
        out += '\0';
    return out;
}

// A format block; with `extensible`, the real tag goes in the first two bytes of the GUID.
std::string format(std::uint32_t tag, int channels, int rate, int bits, bool extensible = false)
{
    // Bytes in one frame: two channels of 24 bits make 6. The division rounds down, so one channel
    // of 12 bits gives 1.
    const int align = channels * bits / 8;
    std::string body = little(extensible ? 0xfffe : tag, 2) + little(channels, 2)
        + little(static_cast<std::uint32_t>(rate), 4)
        + little(static_cast<std::uint32_t>(rate * align), 4) + little(align, 2) + little(bits, 2);
    // The extension says that 22 bytes follow: two for the valid bits, four for the channel mask
    // and sixteen for the GUID. With the 16 bytes of the plain block and the two of this size, the
    // body is 40 bytes long.
    if (extensible)
        body += little(22, 2) + little(bits, 2) + little(0, 4) + little(tag, 2)
            + std::string(14, '\x01');
    return chunk("fmt ", body);
}

// The RIFF size leaves out its own id and size field but counts the four letters of "WAVE", hence
// the 4.
std::string riff(const std::string& chunks)
{
    return "RIFF" + little(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

// Frames numbered from 1 in every byte, so a read shows which frames it took.
std::string frames(int count, int bytesPerFrame)
{
    // frames(3, 2) gives the bytes 1 1 2 2 3 3. The number is kept in a single byte, so counts
    // must stay small for frames to be told apart.
    std::string out;
    for (int f = 1; f <= count; ++f)
        out += std::string(static_cast<std::size_t>(bytesPerFrame), static_cast<char>(f));
    return out;
}

// Every call overwrites the same sound.wav, so finish with one reader before opening the next.
WaveReader open(const std::string& bytes)
{
    const auto file = testenv::root() / "sound.wav";
    testenv::writeFile(file, bytes);
    return WaveReader(file);
}

struct EncodingCase {
    const char* description;
    std::uint32_t tag;
    int bits;
    bool extensible;
    Encoding encoding;
};
// GoogleTest finds this function by the type of its argument and prints the description in place
// of the struct's raw bytes.
void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.description; }

class WaveEncodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(WaveEncodings, AreKnownAndReadFrameByFrame)
{
    const EncodingCase c = GetParam();
    // Each case has two channels, so 24 bits make 6 bytes a frame and 64 bits make 16.
    const int bytesPerFrame = 2 * c.bits / 8;
    WaveReader reader = open(riff(format(c.tag, 2, 22050, c.bits, c.extensible)
                                  + chunk("data", frames(5, bytesPerFrame))));
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(reader.encoding(), c.encoding);
    EXPECT_EQ(reader.channels(), 2);
    EXPECT_EQ(reader.rate(), 22050);
    EXPECT_EQ(reader.bytesPerFrame(), bytesPerFrame);
    EXPECT_EQ(reader.frames(), 5u);

    std::vector<char> out;
    EXPECT_EQ(reader.read(out, 3), 3u);
    EXPECT_EQ(std::string(out.begin(), out.end()), frames(3, bytesPerFrame));
    // Only two of the five frames are left, and read() replaces what `out` held instead of adding
    // to it. At 6 bytes a frame, the expected bytes start at 18, with frame 4.
    EXPECT_EQ(reader.read(out, 3), 2u);
    EXPECT_EQ(std::string(out.begin(), out.end()),
              frames(5, bytesPerFrame).substr(3 * static_cast<std::size_t>(bytesPerFrame)));
    // At the end of the data, read() returns 0 and empties `out`, so no old samples are left to be
    // played again.
    EXPECT_EQ(reader.read(out, 3), 0u);
    EXPECT_TRUE(out.empty());
}

// Tag 1 stands for whole-number samples and tag 3 for floating point. The extensible rows carry
// the same tags inside the GUID and must give the same encodings as the plain ones.
INSTANTIATE_TEST_SUITE_P(
    Wave, WaveEncodings,
    ::testing::Values(EncodingCase{"8_bit", 1, 8, false, Encoding::Unsigned8},
                      EncodingCase{"16_bit", 1, 16, false, Encoding::Signed16},
                      EncodingCase{"24_bit", 1, 24, false, Encoding::Signed24},
                      EncodingCase{"32_bit", 1, 32, false, Encoding::Signed32},
                      EncodingCase{"float", 3, 32, false, Encoding::Float32},
                      EncodingCase{"double", 3, 64, false, Encoding::Float64},
                      EncodingCase{"extensible_24_bit", 1, 24, true, Encoding::Signed24},
                      EncodingCase{"extensible_float", 3, 32, true, Encoding::Float32}),
    [](const auto& info) { return std::string(info.param.description); });

TEST(WaveReader, RefusesWhatItCannotPlay)
{
    const std::string pcm = format(1, 1, 44100, 16);
    const std::string samples = chunk("data", frames(4, 2));
    // 52 bytes: 12 of RIFF header, 24 of format chunk and 16 of data chunk. Cutting at 30
    // therefore leaves 10 of the format's 16 bytes, and cutting at 12 + pcm.size() ends right
    // after the format.
    const std::string whole = riff(pcm + samples);
    // The cases start from a mono 16-bit file that is in order and spoil one thing at a time. The
    // frame size that does not match, for example, is given as 4 where one 16-bit channel takes 2.
    const struct {
        const char* description;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut inside the RIFF header", whole.substr(0, 10)},
        {"cut inside the format", whole.substr(0, 30)},
        {"cut before the data chunk", whole.substr(0, 12 + pcm.size())},
        {"not RIFF", "RIFX" + whole.substr(4)},
        {"not WAVE", whole.substr(0, 8) + "AVI " + whole.substr(12)},
        {"data before the format", riff(samples + pcm)},
        {"no samples", riff(pcm + chunk("data", ""))},
        {"less than a frame", riff(pcm + chunk("data", "x"))},
        {"compressed", riff(format(2, 1, 44100, 16) + samples)},
        {"12-bit", riff(format(1, 1, 44100, 12) + samples)},
        {"16-bit float", riff(format(3, 1, 44100, 16) + samples)},
        {"no channels", riff(format(1, 0, 44100, 16) + samples)},
        {"nine channels", riff(format(1, 9, 44100, 16) + samples)},
        {"rate too low", riff(format(1, 1, 999, 16) + samples)},
        {"frame size that does not match",
         riff(chunk("fmt ",
                    little(1, 2) + little(1, 2) + little(44100, 4) + little(88200, 4) + little(4, 2)
                        + little(16, 2))
              + samples)},
        {"format block too short", riff(chunk("fmt ", std::string(14, '\x01')) + samples)},
    };
    for (const auto& c : cases) {
        WaveReader reader = open(c.bytes);
        EXPECT_FALSE(reader.ok()) << c.description;
        std::vector<char> out;
        // A refused reader can still be asked for frames and must answer with none.
        EXPECT_EQ(reader.read(out, 10), 0u) << c.description;
    }
    // These two have no bytes to hand to open(), so the reader is given the path itself.
    EXPECT_FALSE(WaveReader(testenv::root() / "missing.wav").ok());
    EXPECT_FALSE(WaveReader(testenv::root()).ok()) << "a folder";
}

TEST(WaveReader, StepsOverOtherChunksOddSizedOnesIncluded)
{
    const std::string odd = chunk("LIST", "abc"); // padded to an even length
    // substr(8) takes off the chunk's id and size and leaves the 16 bytes of the plain format. Two
    // zero bytes and the "x" bring it to the odd length.
    const std::string longFormat = chunk(
        "fmt ", format(1, 1, 44100, 16).substr(8) + little(0, 2) + "x"); // 19 bytes, padded
    // The first file has odd chunks on both sides of the format, and the second has a format that
    // is odd itself. A reader that missed a padding byte would look for the next id one byte early
    // and never find "data".
    const std::vector<std::string> files = {
        riff(odd + format(1, 1, 44100, 16) + odd + chunk("data", frames(3, 2))),
        riff(longFormat + odd + chunk("data", frames(3, 2)))};
    for (const std::string& bytes : files) {
        WaveReader reader = open(bytes);
        ASSERT_TRUE(reader.ok());
        EXPECT_EQ(reader.frames(), 3u);
        std::vector<char> out;
        EXPECT_EQ(reader.read(out, 10), 3u);
        EXPECT_EQ(std::string(out.begin(), out.end()), frames(3, 2));
    }
}

TEST(WaveReader, DataDeclaredPastTheEndCountsOnlyTheWholeFramesThere)
{
    // A file cut short while it was written: its header still claims a thousand frames.
    const std::string bytes = riff(format(1, 2, 44100, 16) + "data" + little(4000, 4) + frames(3, 4)
                                   + "xy");
    // The data chunk is put together by hand because chunk() would write its true size. It claims
    // 4000 bytes, but 14 are there: three frames of 4 bytes and two bytes that make no whole
    // frame.
    WaveReader reader = open(bytes);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(reader.frames(), 3u);
    std::vector<char> out;
    EXPECT_EQ(reader.read(out, 1000), 3u);
    EXPECT_EQ(reader.read(out, 1000), 0u);
}

} // namespace
