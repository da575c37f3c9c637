// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/clock.h"
#include "classic/do_not_disturb.h"
#include "classic/key_state.h"
#include "classic/messagebox.h"
#include "classic/sound_device.h"
#include "startup/alarms.h"
#include "startup/forms.h"
#include "startup/settings.h"

#include <cstdint>

namespace startup {

// Which window asked the sound chooser for a sound. The values are the ones the program has
// always stored; anything but the configuration window delivers into the daily alarms.
enum class SoundRequesterWindow : std::int16_t { None = 0, Configuration = 1, DailyAlarms = 2 };

// The operating-system services the program's rules call on; main.cpp wires the real ones,
// tests their fakes.
struct Services {
    base::Clock& clock;
    classic::KeyState& keys;
    classic::MessageBox& messageBox;
    classic::SoundDevice& sound;
    classic::DoNotDisturb& doNotDisturb;
};

// Everything the program holds for the whole run. Main creates it; windows and the engine
// reach it by reference.
struct ProgramState {
    explicit ProgramState(const Services& services) : services(services) {}

    Services services;
    Settings settings;
    Alarms alarms;
    // Which sound field the popup menu and the sound chooser act on, and which window asked.
    std::int16_t SoundSlot = 0;
    SoundRequesterWindow SoundRequester = SoundRequesterWindow::None;
    FormRegistry forms;
};

} // namespace startup
