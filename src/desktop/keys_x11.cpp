// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/keys_x11.h"

#include "desktop/log.h"

#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace desktop {

namespace {

::Display* xdisplay(void* display) { return static_cast<::Display*>(display); }

// Set by the error handler while the grab is being made: BadAccess means another program
// holds Ctrl+F11 already.
bool grabRefused = false;

int noteGrabError(::Display*, XErrorEvent* error)
{
    if (error->error_code == BadAccess)
        grabRefused = true;
    return 0;
}

// The modifier bit that Num Lock sets, 0 when the keyboard has none.
unsigned numLockMask(::Display* display)
{
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display);
    unsigned mask = 0;
    for (int modifier = 0; numLock && modifier < 8; ++modifier)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[modifier * map->max_keypermod + k] == numLock)
                mask = 1u << modifier;
    XFreeModifiermap(map);
    return mask;
}

} // namespace

X11StopKeys::X11StopKeys(StopKeys& keys) : keys_(keys), display_(XOpenDisplay(nullptr))
{
    ::Display* display = xdisplay(display_);
    if (!display) {
        qCWarning(logKeys) << "no X display: the stop keys cannot be read";
        return;
    }
    f11_ = XKeysymToKeycode(display, XK_F11);
    controlLeft_ = XKeysymToKeycode(display, XK_Control_L);
    controlRight_ = XKeysymToKeycode(display, XK_Control_R);
    grabbed_ = f11_ != 0 && grab();
    if (!grabbed_) {
        qCWarning(logKeys) << "Ctrl+F11 is held by another program: polling the keys instead";
        return;
    }
    // A held key then reports one press and one release, not a pair on every repeat.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &X11StopKeys::readEvents);
    readEvents(); // events already queued by the set-up's round trips raise no notification
    qCDebug(logKeys) << "Ctrl+F11 grabbed";
}

X11StopKeys::~X11StopKeys()
{
    notifier_.reset();
    if (display_)
        XCloseDisplay(xdisplay(display_)); // releases the grab with the connection
}

bool X11StopKeys::grab()
{
    ::Display* display = xdisplay(display_);
    const Window root = DefaultRootWindow(display);
    // The grab matches the modifiers exactly, so Caps Lock and Num Lock need grabs of their own.
    const unsigned numLock = numLockMask(display);
    XSync(display, False);
    grabRefused = false;
    auto* previous = XSetErrorHandler(noteGrabError);
    for (unsigned locks : {0u, unsigned(LockMask), numLock, LockMask | numLock})
        XGrabKey(display, static_cast<int>(f11_), ControlMask | locks, root, False, GrabModeAsync,
                 GrabModeAsync);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (grabRefused) {
        // Keep none of the combinations: the keys are either ours or polled.
        XUngrabKey(display, static_cast<int>(f11_), AnyModifier, root);
        XSync(display, False);
    }
    return !grabRefused;
}

void X11StopKeys::readEvents()
{
    ::Display* display = xdisplay(display_);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != KeyPress && event.type != KeyRelease)
            continue;
        const bool pressed = event.type == KeyPress;
        const unsigned code = event.xkey.keycode;
        const bool wereDown = f11Down_ && controlDown_;
        if (code == f11_) {
            f11Down_ = pressed;
            // Only a press with Ctrl down reaches this grab; after the release the keyboard is
            // no longer ours and Ctrl's own release would go unseen.
            controlDown_ = pressed && (event.xkey.state & ControlMask);
        } else if (code == controlLeft_ || code == controlRight_) {
            // While F11 is held the keyboard is ours: Ctrl let go and pressed again shows here.
            controlDown_ = pressed;
        }
        qCDebug(logKeys) << "key" << code << (pressed ? "pressed" : "released");
        if (!wereDown && f11Down_ && controlDown_)
            keys_.reportPress();
    }
}

bool X11StopKeys::down(int virtualKey)
{
    if (!display_)
        return false;
    if (grabbed_)
        return virtualKey == classic::VK_F11 ? f11Down_
                                             : virtualKey == classic::VK_CONTROL && controlDown_;
    ::Display* display = xdisplay(display_);
    char keymap[32];
    XQueryKeymap(display, keymap);
    auto isDown = [&keymap](unsigned code) {
        return code != 0 && (keymap[code / 8] & (1 << (code % 8)));
    };
    if (virtualKey == classic::VK_F11)
        return isDown(f11_);
    if (virtualKey == classic::VK_CONTROL)
        return isDown(controlLeft_) || isDown(controlRight_);
    return false;
}

} // namespace desktop
