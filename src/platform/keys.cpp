#include "platform/keys.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <vector>

namespace platform {

namespace {

// The X key symbols that stand for a virtual key; Ctrl counts on either side.
std::vector<KeySym> symbolsOf(int virtualKey)
{
    if (virtualKey == VK_CONTROL)
        return {XK_Control_L, XK_Control_R};
    if (virtualKey == VK_F11)
        return {XK_F11};
    return {};
}

} // namespace

X11KeyState::X11KeyState() : display_(XOpenDisplay(nullptr)) // null where there is no X display
{}

X11KeyState::~X11KeyState()
{
    if (display_)
        XCloseDisplay(static_cast<::Display*>(display_));
}

std::int16_t X11KeyState::GetAsyncKeyState(int virtualKey)
{
    if (!display_)
        return 0;
    auto* display = static_cast<::Display*>(display_);
    char keymap[32];
    XQueryKeymap(display, keymap);
    for (KeySym sym : symbolsOf(virtualKey)) {
        const KeyCode code = XKeysymToKeycode(display, sym);
        if (code != 0 && (keymap[code / 8] & (1 << (code % 8))))
            return static_cast<std::int16_t>(0x8000);
    }
    return 0;
}

} // namespace platform
