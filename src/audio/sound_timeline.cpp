#include "audio/sound_timeline.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

// Sounds asked for further apart than this start a new run, placed afresh: the spacing of
// sounds that far apart is not heard as a rhythm, and a fresh start follows the device's
// clock wherever it has drifted.
constexpr auto kRunGap = std::chrono::seconds(3);
// How much later than planned a run may come out before it is placed afresh: a device that
// plays slower than the clock runs would otherwise lag further with every sound.
constexpr auto kDrift = std::chrono::milliseconds(500);

// The program's timers run in whole hundredths of a second, but a busy machine serves them a
// few milliseconds late or early: within a run, sounds fall on that grid, so the timer's
// jitter is not heard in the rhythm.
constexpr auto kGrid = std::chrono::milliseconds(10);

SoundTimeline::Clock::duration onGrid(SoundTimeline::Clock::duration sinceAnchor)
{
    const auto steps = std::llround(std::chrono::duration<double>(sinceAnchor) / kGrid);
    return std::chrono::duration_cast<SoundTimeline::Clock::duration>(kGrid * steps);
}

} // namespace

SoundTimeline::Placement SoundTimeline::place(Clock::time_point asked, std::int64_t first,
                                              int frames, Clock::time_point now)
{
    const auto frameCount = [this](Clock::duration d) {
        return static_cast<std::int64_t>(
            std::llround(std::chrono::duration<double>(d).count() * rate_));
    };
    const Clock::duration waited = now - asked;
    if (waited > kLatest)
        return {Placement::Drop};

    // As soon as the lead allows, and never past the latest start.
    const std::int64_t soonest = first
        + std::min<std::int64_t>(lead_, frameCount(kLatest - waited));
    // A sound still waiting when a later one was asked for stays in its run, placed by the
    // same anchor: placing it afresh would push it past each buffer in turn until it dropped.
    if (!anchor_ || asked - lastAsked_ > kRunGap)
        anchorAt(asked, soonest, now, first);
    lastAsked_ = std::max(lastAsked_, asked);
    std::int64_t target = anchor_->frame + frameCount(onGrid(asked - anchor_->asked));
    if (target < first) {
        // The stream fell behind its plan, e.g. while the sound server stalled: this sound
        // starts at once, and the run goes on from it.
        anchorAt(asked, first, now, first);
        target = first;
    } else if (const auto planned = plannedDelay(asked, target, first, now);
               planned > anchor_->delay + kDrift || planned > kLatest) {
        // The device plays slower than the clock runs, or the run began late: it starts
        // afresh rather than lag.
        anchorAt(asked, soonest, now, first);
        target = soonest;
    }
    const Clock::duration delay = plannedDelay(asked, target, first, now);
    if (delay > kLatest)
        return {Placement::Drop};
    if (target < first + frames)
        return {Placement::Start, static_cast<int>(target - first), delay};
    return {Placement::Later};
}

void SoundTimeline::anchorAt(Clock::time_point asked, std::int64_t frame, Clock::time_point now,
                             std::int64_t first)
{
    anchor_ = Anchor{asked, frame, {}};
    anchor_->delay = plannedDelay(asked, frame, first, now);
}

SoundTimeline::Clock::duration SoundTimeline::plannedDelay(Clock::time_point asked,
                                                           std::int64_t frame, std::int64_t first,
                                                           Clock::time_point now) const
{
    const std::chrono::duration<double> ahead(static_cast<double>(frame - first) / rate_);
    return (now - asked) + std::chrono::duration_cast<Clock::duration>(ahead);
}

} // namespace audio
