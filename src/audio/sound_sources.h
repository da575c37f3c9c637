// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/source.h"
#include "audio/wave_file.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace audio {

class StreamedSource;

// The waveforms and the beep, made ready for the mix in the stream's rate and layout. A long
// file is read while it plays, a piece at a time, decoded ahead on the device's thread. Used on
// the device's thread, while the stream is open.
class SoundSources {
public:
    SoundSources(int rate, int channels) : rate_(rate), channels_(channels) {}
    ~SoundSources();
    SoundSources(const SoundSources&) = delete;
    SoundSources& operator=(const SoundSources&) = delete;

    // The file's sound; nothing, and logged, when it cannot play.
    std::shared_ptr<Source> wave(const std::filesystem::path& file);
    // A soft bell-like tone of a quarter second: the X bell is silent on most desktops.
    std::shared_ptr<Source> beep();
    // A sound made whole in memory, given as a wave file's bytes; nothing, and logged, when it
    // cannot play.
    std::shared_ptr<Source> inMemory(const std::string& waveBytes);
    // Decodes the files being read as they play a little further ahead of the mix.
    void readAhead();
    // The sounds held belong to the stream's format: they go with it.
    void clear();

private:
    struct HeldWave {
        std::filesystem::path file;
        std::uintmax_t size;
        std::filesystem::file_time_type modified;
        std::shared_ptr<const Samples> samples;
    };

    std::shared_ptr<Source> streamed(WaveReader reader);
    std::shared_ptr<const Samples> inMemorySamples(const std::string& waveBytes) const;
    std::size_t streamAheadSamples() const;

    const int rate_;
    const int channels_;
    std::optional<HeldWave> heldWave_;
    std::shared_ptr<const Samples> beep_;
    std::vector<std::weak_ptr<StreamedSource>> streams_;
};

} // namespace audio
