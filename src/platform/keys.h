#pragma once

#include <cstdint>

namespace platform {

inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_F11 = 0x7A;

// Whether a key is down right now, whatever window has the focus: negative while it is.
class KeyState {
public:
    virtual ~KeyState() = default;
    virtual std::int16_t GetAsyncKeyState(int virtualKey) = 0;
};

// Reads the X server's keymap; without an X display no key is ever down.
class X11KeyState final : public KeyState {
public:
    X11KeyState();
    ~X11KeyState() override;
    X11KeyState(const X11KeyState&) = delete;
    X11KeyState& operator=(const X11KeyState&) = delete;
    std::int16_t GetAsyncKeyState(int virtualKey) override;

private:
    void* display_ = nullptr; // the X connection, kept out of this header
};

} // namespace platform
