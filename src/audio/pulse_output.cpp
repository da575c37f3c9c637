// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/pulse_output.h"

#include "audio/log.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

namespace audio {

namespace {

using namespace std::chrono_literals;

// What the stream asks the server to hold in all, its buffer and the sink's latency together,
// and how much it writes at a time: as through SDL, a tenth of a second, so a busy machine does
// not let it run dry, in pieces of 20 ms.
constexpr auto kHeldInAll = 100ms;
constexpr auto kWritePiece = 20ms;
// How long a server may take to answer: one that is frozen must not hold the device's thread.
constexpr auto kAnswerTime = 1s;

std::uint32_t bytesOf(std::chrono::milliseconds time, int rate, int channels)
{
    return static_cast<std::uint32_t>(time.count() * rate / 1000 * channels * 2);
}

} // namespace

PulseOutput::PulseOutput(int channels, SoundMix& mix) : channels_(channels), mix_(mix) {}

std::unique_ptr<PulseOutput> PulseOutput::open(int rate, int channels, SoundMix& mix)
{
    std::unique_ptr<PulseOutput> output(new PulseOutput(channels, mix));
    mix.start();
    if (!output->connect(rate)) {
        output.reset();
        mix.stop();
    }
    return output;
}

bool PulseOutput::connect(int rate)
{
    loop_ = pa_threaded_mainloop_new();
    if (!loop_)
        return false;
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Tintalex");
    if (!context_)
        return false;
    // Without a server the clock stays silent rather than start one; and with no waiting for
    // one to appear, libpulse never looks for it on the session bus.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0
        || pa_threaded_mainloop_start(loop_) < 0) {
        qCDebug(logSound) << "no sound server:" << pa_strerror(pa_context_errno(context_));
        return false;
    }
    // Waits, a second at the most, until `ready` or no longer `good`.
    const auto settled = [this](auto ready, auto good) {
        const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
        while (std::chrono::steady_clock::now() < deadline) {
            pa_threaded_mainloop_lock(loop_);
            const bool isReady = ready();
            const bool isGood = good();
            pa_threaded_mainloop_unlock(loop_);
            if (isReady || !isGood)
                return isReady;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    };
    const bool connected = settled(
        [this] { return pa_context_get_state(context_) == PA_CONTEXT_READY; },
        [this] { return PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)); });
    if (!connected) {
        qCDebug(logSound) << "no sound server answers";
        return false;
    }
    pa_threaded_mainloop_lock(loop_);
    const pa_sample_spec format = {PA_SAMPLE_S16LE, static_cast<std::uint32_t>(rate),
                                   static_cast<std::uint8_t>(channels_)};
    stream_ = pa_stream_new(context_, "Tintalex", &format, nullptr);
    bool started = stream_ != nullptr;
    if (started) {
        pa_stream_set_write_callback(stream_, writable, this);
        pa_stream_set_underflow_callback(stream_, ranDry, this);
        constexpr auto serverChooses = static_cast<std::uint32_t>(-1);
        const pa_buffer_attr attr = {serverChooses, bytesOf(kHeldInAll, rate, channels_),
                                     serverChooses, bytesOf(kWritePiece, rate, channels_),
                                     serverChooses};
        const auto flags = static_cast<pa_stream_flags_t>(
            PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
        started = pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) == 0;
    }
    pa_threaded_mainloop_unlock(loop_);
    started = started
        && settled([this] { return pa_stream_get_state(stream_) == PA_STREAM_READY; },
                   [this] { return PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)); });
    if (!started)
        qCWarning(logSound) << "the sound server takes no stream:"
                            << pa_strerror(pa_context_errno(context_));
    return started;
}

PulseOutput::~PulseOutput()
{
    if (loop_)
        pa_threaded_mainloop_stop(loop_);
    // With the loop stopped no callback runs: the mix is the device's thread's again.
    if (stream_) {
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
    if (context_) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    if (loop_)
        pa_threaded_mainloop_free(loop_);
}

bool PulseOutput::dead() const
{
    pa_threaded_mainloop_lock(loop_);
    const bool dead = !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))
        || !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_));
    pa_threaded_mainloop_unlock(loop_);
    return dead;
}

void PulseOutput::writable(pa_stream* stream, std::size_t bytes, void* self)
{
    auto& output = *static_cast<PulseOutput*>(self);
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(output.channels_);
    void* data = nullptr;
    if (pa_stream_begin_write(stream, &data, &bytes) < 0 || !data)
        return;
    bytes -= bytes % frameBytes;
    std::memset(data, 0, bytes);
    // The server's word for when the first frame written now is heard, as it plays.
    const auto now = SoundMix::Clock::now();
    std::optional<SoundMix::Clock::time_point> heard;
    pa_usec_t latency = 0;
    int negative = 0;
    if (pa_stream_get_latency(stream, &latency, &negative) == 0) {
        const auto held = std::chrono::microseconds(static_cast<std::int64_t>(latency));
        heard = negative ? now - held : now + held;
    }
    output.mix_.mix(static_cast<std::int16_t*>(data), bytes / 2, now, heard);
    pa_stream_write(stream, data, bytes, nullptr, 0, PA_SEEK_RELATIVE);
}

void PulseOutput::ranDry(pa_stream*, void* self) { ++static_cast<PulseOutput*>(self)->underflows_; }

} // namespace audio
