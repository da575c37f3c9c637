#include "platform/sound_timeline.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Sounds asked for further apart than this start a new run, placed afresh: the spacing of
// sounds that far apart is not heard as a rhythm, and a fresh start follows the device's
// clock wherever it has drifted.
constexpr auto kRunGap = std::chrono::seconds(3);
// How much later than planned a run may come out before it is placed afresh: a device that
// plays slower than the clock runs would otherwise lag further with every sound.
constexpr auto kDrift = std::chrono::milliseconds(250);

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

    if (!anchor_ || asked < lastAsked_ || asked - lastAsked_ > kRunGap) {
        // Never plan past the latest start.
        const std::int64_t lead = std::min<std::int64_t>(lead_, frameCount(kLatest - waited));
        anchorAt(asked, first + lead, now, first);
    }
    lastAsked_ = std::max(lastAsked_, asked);
    std::int64_t target = anchor_->frame + frameCount(asked - anchor_->asked);
    if (target < first) {
        // The stream fell behind its plan, e.g. while the sound server stalled: this sound
        // starts at once, and the run goes on from it.
        anchorAt(asked, first, now, first);
        target = first;
    } else if (plannedDelay(asked, target, first, now) > anchor_->delay + kDrift) {
        const std::int64_t lead = std::max<std::int64_t>(0, frameCount(anchor_->delay - waited));
        anchorAt(asked, first + lead, now, first);
        target = anchor_->frame;
    }
    if (plannedDelay(asked, target, first, now) > kLatest)
        return {Placement::Drop};
    if (target < first + frames)
        return {Placement::Start, static_cast<int>(target - first)};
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

} // namespace platform
