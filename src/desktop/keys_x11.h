// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/stop_keys.h"

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace desktop {

// Ctrl+F11 on an X server, through a connection of its own. A passive grab takes the keys
// from every other program and reports their presses and releases as they happen, so the
// tick asks nothing of the server; each press of Ctrl+F11 is reported to keys as it comes.
// When another program holds the grab, the keys are polled from the server's keymap on every
// query instead (they then reach the focused program too). Without an X display no key is ever
// down.
class X11StopKeys final : public QObject, public KeySource {
public:
    explicit X11StopKeys(StopKeys& keys);
    ~X11StopKeys() override;
    X11StopKeys(const X11StopKeys&) = delete;
    X11StopKeys& operator=(const X11StopKeys&) = delete;

    bool down(int virtualKey) override;
    bool polled() const override { return display_ != nullptr && !grabbed_; }
    bool grabbed() const { return grabbed_; }

private:
    bool grab();
    void readEvents();

    StopKeys& keys_;
    void* display_ = nullptr; // the X connection, kept out of this header
    std::unique_ptr<QSocketNotifier> notifier_;
    unsigned f11_ = 0; // key codes
    unsigned controlLeft_ = 0;
    unsigned controlRight_ = 0;
    bool grabbed_ = false;
    bool f11Down_ = false;
    bool controlDown_ = false;
};

} // namespace desktop
