// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/clock.h"
#include "classic/do_not_disturb.h"
#include "startup/settings.h"

namespace engine {

// Whether the hour falls in the quiet span: calmedebut:00 up to, not including, calmefin:00,
// across midnight when the start is the later hour. Unset or equal hours: no quiet span.
bool InQuietHours(const startup::Settings& settings, int hour);

// Whether the chimes (hour, half-hour and quarters; not the alarms) keep silent now: in the
// quiet span, on a quiet weekend, or while the desktop asks not to be disturbed and the
// settings follow it. The desktop is asked last, only when nothing else already decided.
bool ChimesQuiet(const startup::Settings& settings, const base::TimeOfDay& now,
                 classic::DoNotDisturb& desktop);

} // namespace engine
