// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace classic {

// Whether the desktop session asks, at this moment, not to be disturbed. Asked only when a
// chime is about to sound; a session that cannot tell is never "do not disturb".
class DoNotDisturb {
public:
    virtual ~DoNotDisturb() = default;
    virtual bool active() = 0;
};

} // namespace classic
