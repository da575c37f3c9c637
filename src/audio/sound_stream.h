// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/pulse_output.h"
#include "audio/sound_mix.h"

#include <memory>

namespace audio {

// The audio stream. Where a PulseAudio-compatible sound server answers (PulseAudio, PipeWire
// through pipewire-pulse) and no music is to play, straight through it (PulseOutput), which
// tells when each frame is heard; otherwise through SDL_mixer, in the program's rate and layout
// whatever the device's, SDL converting where they differ, each buffer going through the mix
// once the mixer has put the music in it. Opening it through SDL also readies MIDI: the General
// MIDI SoundFont, and the synthesizer's and SDL's messages routed into the sound log. Used on
// the device's thread.
class SoundStream {
public:
    SoundStream();
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // With music: a stream that can play it. False, and logged, without a device that takes
    // it.
    bool open(int rate, int channels, SoundMix& mix, bool music);
    void close();
    // Whether the open stream plays music.
    bool playsMusic() const { return mix_ && !pulse_; }
    // Whether the stream's device went away, e.g. a sound server that ended: such a stream
    // takes nothing more.
    bool deviceRemoved();
    // The times the server ran out of frames to play since last asked, where it tells.
    int takeUnderflows();

private:
    static void mixCallback(void* mix, unsigned char* stream, int length);
    bool openSdl(int rate, int channels, SoundMix& mix);

    SoundMix* mix_ = nullptr;
    std::unique_ptr<PulseOutput> pulse_;
};

} // namespace audio
