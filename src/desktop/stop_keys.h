// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classic/key_state.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace desktop {

// Where the session tells whether the stop keys (Ctrl and F11) are down: an X11 grab, the
// desktop portal's shortcut. Made when the engine starts and dropped when it stops, so the
// keys belong to other programs the rest of the time.
class KeySource {
public:
    virtual ~KeySource() = default;
    virtual bool down(int virtualKey) = 0;
    // Whether down() asks the session, rather than telling presses it was sent.
    virtual bool polled() const { return false; }
};

// The stop keys as the engine's tick asks them, from the session's source; a press the source
// reports as it happens (an X11 grab, the portal's shortcut) is passed on at once, so the
// question need not wait for the next tick.
class StopKeys final : public classic::KeyState {
public:
    using SourceFactory = std::function<std::unique_ptr<KeySource>(StopKeys&)>;
    explicit StopKeys(SourceFactory makeSource = {});
    ~StopKeys() override;

    // Listens for the keys while engine lives, handing each press to pressed.
    void watchWhileAlive(QObject& engine, std::function<void()> pressed);
    void watch(bool on, std::function<void()> pressed = {});
    bool watching() const { return watching_; }

    // From the source: Ctrl+F11 has just been pressed. Counts only while watching.
    void reportPress();

    std::int16_t GetAsyncKeyState(int virtualKey) override;
    bool polled() const override { return source_ && source_->polled(); }

private:
    SourceFactory makeSource_;
    std::unique_ptr<KeySource> source_;
    std::function<void()> pressed_;
    bool watching_ = false;
};

// The source for a Qt platform: an X11 grab on xcb, the desktop portal on Wayland, none
// elsewhere (a /STOP request still works). Never opens an X connection on Wayland.
StopKeys::SourceFactory keySourceFor(const QString& platformName);

} // namespace desktop
