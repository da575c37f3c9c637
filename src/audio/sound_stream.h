#pragma once

#include "audio/sound_mix.h"

namespace audio {

// The audio stream through SDL_mixer, in the program's rate and layout whatever the device's,
// SDL converting where they differ; each buffer goes through the mix once the mixer has put
// the music in it. Opening it also readies MIDI: the General MIDI SoundFont, and the
// synthesizer's and SDL's messages routed into the sound log. Used on the device's thread.
class SoundStream {
public:
    SoundStream() = default;
    ~SoundStream() { close(); }
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // False, and logged, without a device that takes it.
    bool open(int rate, int channels, SoundMix& mix);
    void close();
    // Whether the stream's device went away, e.g. a sound server that ended: such a stream
    // takes nothing more.
    bool deviceRemoved();

private:
    static void mixCallback(void* mix, unsigned char* stream, int length);

    SoundMix* mix_ = nullptr;
};

} // namespace audio
