// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sound_mix.h"

#include "audio/log.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace audio {

namespace {

// What MIDI music is raised by (8 dB), and the peak it is held under.
constexpr float kMusicGain = 2.5f;
constexpr float kMusicCeiling = 0.9f * 32767;

} // namespace

SoundMix::SoundMix(int rate, int channels, int queued)
    : rate_(rate), channels_(channels), queued_(queued), musicLevel_(kMusicGain)
{}

void SoundMix::setVolume(int percent) { volume_ = std::clamp(percent, 0, 100); }

void SoundMix::hand(Placed sound)
{
    std::lock_guard lock(mutex_);
    handed_.push_back(std::move(sound));
    busy_ = true;
}

std::vector<SoundMix::Clock::duration> SoundMix::takeStartDelays()
{
    std::vector<Clock::duration> delays;
    std::lock_guard lock(mutex_);
    delays.swap(startDelays_);
    return delays;
}

void SoundMix::freeRetired()
{
    std::vector<std::shared_ptr<Source>> retired; // freed on leaving, after the lock
    std::lock_guard lock(mutex_);
    retired.swap(retired_);
}

void SoundMix::start(bool paced)
{
    // Nothing tells the sink's own latency through the stream: taken as none.
    timeline_.emplace(rate_, queued_, Clock::duration(), paced);
    framesMixed_ = 0;
}

void SoundMix::stop()
{
    std::vector<Placed> handed;
    std::vector<std::shared_ptr<Source>> retired;
    {
        std::lock_guard lock(mutex_);
        handed.swap(handed_);
        retired.swap(retired_);
    }
    pending_.clear();
    for (auto& sound : playing_)
        sound.reset();
    busy_ = false;
    timeline_.reset();
}

void SoundMix::mix(std::int16_t* out, std::size_t samples, Clock::time_point now,
                   std::optional<Clock::time_point> heard)
{
    const int frames = static_cast<int>(samples) / channels_;
    {
        std::lock_guard lock(mutex_);
        std::move(handed_.begin(), handed_.end(), std::back_inserter(pending_));
        handed_.clear();
    }
    mix_.assign(out, out + samples);
    raiseMusic(samples);

    if (heard)
        timeline_->heard(framesMixed_, *heard);
    else
        timeline_->mixing(framesMixed_, now);
    std::array<std::vector<std::pair<int, std::shared_ptr<Source>>>, slotCount> starts;
    for (auto sound = pending_.begin(); sound != pending_.end();) {
        const auto placement = timeline_->place(sound->moment, framesMixed_, frames);
        if (placement.kind == SoundTimeline::Placement::Later) {
            ++sound;
            continue;
        }
        if (placement.kind == SoundTimeline::Placement::Start) {
            starts[sound->slot].emplace_back(placement.offset, std::move(sound->source));
            if (logSound().isDebugEnabled()) {
                std::lock_guard lock(mutex_);
                startDelays_.push_back(placement.late);
            }
        } else {
            ++dropped_;
            if (sound->slot == waveSlot)
                starts[waveSlot].emplace_back(0, nullptr); // it still ends the one before
            if (sound->source)
                retire(std::move(sound->source));
        }
        sound = pending_.erase(sound);
    }
    for (int slot = 0; slot < slotCount; ++slot) {
        auto& sounds = starts[slot];
        std::stable_sort(sounds.begin(), sounds.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::shared_ptr<Source> current = std::move(playing_[slot]);
        int at = 0;
        const auto playUntil = [&](int end) {
            if (current && end > at
                && !current->mixInto(mix_.data() + static_cast<std::size_t>(at) * channels_,
                                     static_cast<std::size_t>(end - at) * channels_))
                retire(std::move(current));
        };
        for (auto& [offset, source] : sounds) {
            playUntil(offset);
            if (current)
                retire(std::move(current));
            current = std::move(source);
            at = offset;
        }
        playUntil(frames);
        playing_[slot] = std::move(current);
    }
    {
        // Under the lock, so that a sound handed while this buffer was mixed still counts.
        std::lock_guard lock(mutex_);
        busy_ = !pending_.empty() || !handed_.empty()
            || std::any_of(playing_.begin(), playing_.end(),
                           [](const std::shared_ptr<Source>& source) { return source != nullptr; });
    }

    const float level = static_cast<float>(volume_) / 100;
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = static_cast<std::int16_t>(
            std::clamp(std::lrint(mix_[i] * level), -32768L, 32767L));
    framesMixed_ += frames;
}

// The synthesizer plays a General MIDI melody some 9 dB below the bell recording; music is
// raised to match, and held under full scale where a loud chord would go over. The buffer is
// all there before it plays, so the level comes down before a peak, not on it.
void SoundMix::raiseMusic(std::size_t samples)
{
    float peak = 0;
    for (std::size_t i = 0; i < samples; ++i)
        peak = std::max(peak, std::abs(mix_[i]));
    const float wanted = peak * kMusicGain > kMusicCeiling ? kMusicCeiling / peak : kMusicGain;
    // Down within a few milliseconds, up again slowly, so the level does not pump.
    const float step = wanted < musicLevel_
        ? (wanted - musicLevel_) / 128
        : (wanted - musicLevel_) * 0.05f / static_cast<float>(samples);
    float level = musicLevel_;
    for (std::size_t i = 0; i < samples; ++i) {
        if ((step < 0 && level > wanted) || (step > 0 && level < wanted))
            level += step;
        const float sample = mix_[i] * level;
        mix_[i] = std::clamp(sample, -kMusicCeiling, kMusicCeiling);
    }
    musicLevel_ = level;
}

// Sounds leave the mix without being freed there: the device's thread frees them.
void SoundMix::retire(std::shared_ptr<Source> source)
{
    std::lock_guard lock(mutex_);
    retired_.push_back(std::move(source));
}

} // namespace audio
