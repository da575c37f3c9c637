#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The bytes of a RIFF/WAVE file holding mono 16-bit PCM samples.
std::string waveFileBytes(const std::vector<std::int16_t>& samples, int sampleRate);

} // namespace platform
