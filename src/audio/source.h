// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace audio {

using Samples = std::vector<std::int16_t>;

// A sound as the mix takes it: frames in the stream's format, 16-bit samples interleaved.
class Source {
public:
    Source() = default;
    virtual ~Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    // Adds its next frames to mix, as many as it has up to `samples` samples; false once it
    // has nothing more to give.
    virtual bool mixInto(float* mix, std::size_t samples) = 0;
};

// A sound held whole, shared by every play of it.
class HeldSource final : public Source {
public:
    explicit HeldSource(std::shared_ptr<const Samples> samples) : samples_(std::move(samples)) {}
    bool mixInto(float* mix, std::size_t samples) override;

private:
    std::shared_ptr<const Samples> samples_;
    std::size_t position_ = 0;
};

} // namespace audio
