// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and clicks for an end-to-end run inside KWin, through its fake-input protocol: they take
// KWin's own input path, as a person's would, so global shortcuts and focus rules apply.
//
//   kwin_fake_input STEP...
//     down:CODE  up:CODE  tap:CODE   an evdev key code (29 Ctrl, 87 F11, 28 Return, 57 Space)
//     type:TEXT:MS                   lower-case letters and spaces, one key each MS milliseconds
//     click:X,Y                      the left button at X,Y of the output
//     sleep:MS
//
// KWin grants the protocol only to trusted programs, or to any when started with
// KWIN_WAYLAND_NO_PERMISSION_CHECKS=1, as the test does.
#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

org_kde_kwin_fake_input* input = nullptr;
wl_display* display = nullptr;

void onGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    // Keys came with version 4.
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        input = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}

void onGlobalRemoved(void*, wl_registry*, uint32_t) {}

void pause(int ms)
{
    wl_display_roundtrip(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void key(int code, bool down)
{
    org_kde_kwin_fake_input_keyboard_key(
        input, code, down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    wl_display_flush(display);
}

// The evdev code of a lower-case letter or a space; -1 for anything else.
int codeOf(char c)
{
    static const char* const rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const int firsts[] = {16, 30, 44};
    if (c == ' ')
        return 57;
    for (int row = 0; row < 3; ++row)
        if (const char* at = std::strchr(rows[row], c); at && c)
            return firsts[row] + static_cast<int>(at - rows[row]);
    return -1;
}

bool run(const std::string& step)
{
    const auto colon = step.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string what = step.substr(0, colon), value = step.substr(colon + 1);
    if (what == "down" || what == "up" || what == "tap") {
        const int code = std::stoi(value);
        if (what != "up")
            key(code, true);
        if (what == "tap")
            pause(30);
        if (what != "down")
            key(code, false);
    } else if (what == "type") {
        const auto split = value.rfind(':');
        if (split == std::string::npos)
            return false;
        const int each = std::stoi(value.substr(split + 1));
        for (char c : value.substr(0, split)) {
            const int code = codeOf(c);
            if (code < 0)
                return false;
            key(code, true);
            pause(30);
            key(code, false);
            pause(each - 30);
        }
    } else if (what == "click") {
        const auto comma = value.find(',');
        if (comma == std::string::npos)
            return false;
        org_kde_kwin_fake_input_pointer_motion_absolute(
            input, wl_fixed_from_int(std::stoi(value.substr(0, comma))),
            wl_fixed_from_int(std::stoi(value.substr(comma + 1))));
        pause(50);
        constexpr uint32_t kLeftButton = 0x110;
        org_kde_kwin_fake_input_button(input, kLeftButton, WL_POINTER_BUTTON_STATE_PRESSED);
        pause(50);
        org_kde_kwin_fake_input_button(input, kLeftButton, WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (what == "sleep") {
        pause(std::stoi(value));
    } else {
        return false;
    }
    wl_display_roundtrip(display);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    display = wl_display_connect(nullptr);
    if (!display) {
        std::fputs("kwin_fake_input: no Wayland display\n", stderr);
        return 2;
    }
    static const wl_registry_listener listener = {onGlobal, onGlobalRemoved};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, nullptr);
    wl_display_roundtrip(display);
    if (!input) {
        std::fputs("kwin_fake_input: the compositor offers no fake input\n", stderr);
        return 3;
    }
    org_kde_kwin_fake_input_authenticate(input, "kwin_fake_input", "end-to-end test");
    for (int i = 1; i < argc; ++i)
        if (!run(argv[i])) {
            std::fprintf(stderr, "kwin_fake_input: cannot do \"%s\"\n", argv[i]);
            return 1;
        }
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
