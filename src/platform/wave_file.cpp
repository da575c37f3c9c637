/*
 * Builds a whole WAVE file in memory: a 44-byte header, then the samples, with numbers stored low
 * byte first on any machine.
 */
#include "platform/wave_file.h"

namespace platform {

namespace {

void putLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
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
    // This size leaves out "RIFF" and itself, 8 of the 44 header bytes.
    putLittleEndian(out, 36 + dataSize, 4);
    out += "WAVEfmt ";
    putLittleEndian(out, 16, 4); // size of the format block
    putLittleEndian(out, 1, 2); // PCM
    putLittleEndian(out, channels, 2);
    putLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second: 44100 samples of 2 bytes make 88200.
    putLittleEndian(out, static_cast<std::uint32_t>(sampleRate * channels * bytesPerSample), 4);
    putLittleEndian(out, channels * bytesPerSample, 2);
    putLittleEndian(out, 8 * bytesPerSample, 2);
    out += "data";
    putLittleEndian(out, dataSize, 4);
    // The unsigned cast keeps the bit pattern: -2 becomes 0xFFFE, written FE FF.
    for (std::int16_t s : samples)
        putLittleEndian(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

} // namespace platform
