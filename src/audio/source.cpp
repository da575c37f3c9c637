// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/source.h"

#include <algorithm>

namespace audio {

// Adds the held samples, from this play's own position, onto what the mix already contains, and
// returns false in the same call that gives the last one.
bool HeldSource::mixInto(float* mix, std::size_t samples)
{
    const std::size_t count = std::min(samples, samples_->size() - position_);
    const std::int16_t* from = samples_->data() + position_;
    for (std::size_t i = 0; i < count; ++i)
        mix[i] += static_cast<float>(from[i]);
    position_ += count;
    return position_ < samples_->size();
}

} // namespace audio
