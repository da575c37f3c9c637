// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>

namespace base {

// When the work under way was due. A timer's tick runs a little late whenever the event loop
// is busy; a sound it asks for belongs to the moment the tick was due, so that sounds asked
// for tick after tick keep the timer's spacing to the sample, however late each tick ran.
class DueMoment {
public:
    using Clock = std::chrono::steady_clock;

    // Marks the code run on this thread while it lives as due at `due`.
    explicit DueMoment(Clock::time_point due) : outer_(marked()) { marked() = due; }
    ~DueMoment() { marked() = outer_; }
    DueMoment(const DueMoment&) = delete;
    DueMoment& operator=(const DueMoment&) = delete;

    // The moment the running code was due: the marked one, else now.
    static Clock::time_point now() { return marked().value_or(Clock::now()); }
    // The marked moment; nothing outside marked code.
    static std::optional<Clock::time_point> markedMoment() { return marked(); }

private:
    static std::optional<Clock::time_point>& marked()
    {
        thread_local std::optional<Clock::time_point> due;
        return due;
    }

    std::optional<Clock::time_point> outer_;
};

} // namespace base
