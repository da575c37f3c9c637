// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/sound_mix.h"

#include <atomic>
#include <memory>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace audio {

// The audio stream straight through a PulseAudio-compatible sound server (PulseAudio, or
// PipeWire through pipewire-pulse), which says as it plays how long a frame written now takes
// to be heard: its stream buffer and the sink's own latency, whatever they are. Each buffer is
// mixed with that word, so the mix places every sound on the frame heard at its moment. The
// server's own thread (libpulse's threaded main loop) asks for the buffers. Used on the
// device's thread.
class PulseOutput {
public:
    // Nothing, and logged, without a server that answers within a second or a stream it takes.
    // Never starts a server, and never uses the session bus.
    static std::unique_ptr<PulseOutput> open(int rate, int channels, SoundMix& mix);
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Whether the server went away or dropped the stream: it takes nothing more.
    bool dead() const;
    // The times the server ran out of frames to play since last asked.
    int takeUnderflows() { return underflows_.exchange(0); }

private:
    PulseOutput(int channels, SoundMix& mix);
    bool connect(int rate);
    static void writable(pa_stream* stream, std::size_t bytes, void* self);
    static void ranDry(pa_stream* stream, void* self);

    const int channels_;
    SoundMix& mix_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::atomic<int> underflows_ = 0;
};

} // namespace audio
