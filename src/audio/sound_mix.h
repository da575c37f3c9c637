// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/sound_timeline.h"
#include "audio/source.h"

#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

namespace audio {

// The mix of one stream, buffer after buffer: the music already in the buffer is raised and
// held under full scale, each waveform and the beep start at the frame their request calls
// for, and the volume is applied last. It knows nothing of the device: the stream's callback
// hands it each buffer, and sources come from the device's thread.
class SoundMix {
public:
    using Clock = SoundTimeline::Clock;
    // Waveforms, the beep and spoken words each play in a slot of their own: a sound that
    // starts in a slot ends the one playing there.
    enum Slot { waveSlot, beepSlot, wordsSlot, slotCount };
    // A sound handed to the mix: it starts on the frame heard at its moment. No source
    // silences the slot from that moment.
    struct Placed {
        Clock::time_point moment;
        Slot slot;
        std::shared_ptr<Source> source;
    };

    // rate and channels: the stream's; queued: the most frames the device holds ahead of what
    // it plays.
    SoundMix(int rate, int channels, int queued);

    // From any thread.
    void setVolume(int percent);
    void hand(Placed sound);
    // Whether a sound waits to start or plays, from the moment it is handed over.
    bool busy() const { return busy_; }
    // The sounds dropped since last asked, as they could not start within a second.
    int takeDropped() { return dropped_.exchange(0); }
    // How long after its moment each sound started since last asked was heard, as planned;
    // kept only while the sound log is on.
    std::vector<Clock::duration> takeStartDelays();
    // Frees the sources that left the mix. The stream's callback never frees one: it takes the
    // lock this hands them out under, and freeing a source may take long.
    void freeRetired();

    // While the stream's callback is not running: a new stream, whose frames count from 0
    // (paced: see SoundTimeline), and one that ended, whose sounds all go.
    void start(bool paced = true);
    void stop();

    // On the stream's callback, for each buffer of `samples` interleaved samples that holds the
    // music so far, mixed at `now`; `heard`: when its first frame is heard, where the server
    // tells it (else the buffers' own pace tells it).
    void mix(std::int16_t* out, std::size_t samples, Clock::time_point now,
             std::optional<Clock::time_point> heard = std::nullopt);

private:
    void raiseMusic(std::size_t samples);
    void retire(std::shared_ptr<Source> source);

    const int rate_;
    const int channels_;
    const int queued_;
    std::atomic<int> volume_ = 100;
    std::atomic<int> dropped_ = 0;
    std::atomic<bool> busy_ = false;
    // Between the device's thread and the callback.
    std::mutex mutex_;
    std::vector<Placed> handed_;
    std::vector<std::shared_ptr<Source>> retired_;
    std::vector<Clock::duration> startDelays_;
    // The callback's own, or set while it does not run.
    std::optional<SoundTimeline> timeline_;
    std::int64_t framesMixed_ = 0;
    std::vector<Placed> pending_;
    std::array<std::shared_ptr<Source>, slotCount> playing_;
    std::vector<float> mix_;
    float musicLevel_;
};

} // namespace audio
