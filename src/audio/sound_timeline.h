#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace audio {

// Where in the output stream a sound starts, given the moment it was asked for. Sounds asked
// for one after another keep the spacing of their requests to the sample, however large the
// buffers the stream is mixed in: the first of a run is placed a little ahead of the buffer
// being mixed, and each later one at the same distance from its request. A sound that cannot
// start within a second of its request is dropped rather than played late.
class SoundTimeline {
public:
    using Clock = std::chrono::steady_clock;
    // How far a sound may start after its request, at the most.
    static constexpr auto kLatest = std::chrono::seconds(1);

    // rate: the stream's frames a second; lead: how many frames ahead of the buffer being
    // mixed the first sound of a run starts, which must cover a buffer and the time a
    // request takes to reach the mix.
    SoundTimeline(int rate, int lead) : rate_(rate), lead_(lead) {}

    struct Placement {
        enum Kind { Later, Start, Drop } kind;
        int offset = 0; // for Start: the frame in this buffer where the sound begins
        Clock::duration delay = {}; // for Start: from the request to the sound, as planned
    };
    // For the buffer of `frames` frames that starts at stream frame `first`, mixed at `now`:
    // whether the sound asked for at `asked` starts in it, waits for a later buffer or is
    // dropped. Ask again for each buffer until it starts or is dropped.
    Placement place(Clock::time_point asked, std::int64_t first, int frames, Clock::time_point now);

private:
    struct Anchor {
        Clock::time_point asked;
        std::int64_t frame;
        Clock::duration delay; // from the request to the sound, as planned
    };
    void anchorAt(Clock::time_point asked, std::int64_t frame, Clock::time_point now,
                  std::int64_t first);
    Clock::duration plannedDelay(Clock::time_point asked, std::int64_t frame, std::int64_t first,
                                 Clock::time_point now) const;

    int rate_;
    int lead_;
    std::optional<Anchor> anchor_;
    Clock::time_point lastAsked_;
};

} // namespace audio
