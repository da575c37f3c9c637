// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace classic {

inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_F11 = 0x7A;

// Whether a key is down right now, whatever window has the focus: negative while it is.
class KeyState {
public:
    virtual ~KeyState() = default;
    virtual std::int16_t GetAsyncKeyState(int virtualKey) = 0;
    // Whether a press is seen only by asking, so the engine must ask every two seconds; false
    // where presses are reported as they happen (or never: only /STOP reaches the clock).
    virtual bool polled() const { return true; }
};

} // namespace classic
