// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/clock.h"

#include <array>
#include <cstdint>

// The About window's analog clock, apart from any drawing: three line controls whose free ends
// the second's tick moves around their pivots.
namespace windows {

// A line control in twips of the client area: (X1, Y1) is the free end, (X2, Y2) the pivot.
struct Line {
    double X1;
    double Y1;
    double X2;
    double Y2;
};

// The length of a line from its current ends.
double Longueur(const Line& objet);

class AboutClock {
public:
    // The hands as designed; their lengths are taken from that design, once, so that rounding
    // the free ends on each tick never shortens a hand.
    AboutClock();

    // Points objet at dial angle A (degrees clockwise from twelve) with length HandLength[indice].
    void angulaire(Line& objet, double A, std::int16_t indice);
    // Sets the three hands to a time of day.
    void showTime(const base::TimeOfDay& time);

    Line Line1{2160, 1350, 1395, 1365}; // hour
    Line Line2{1395, 165, 1395, 1365}; // minute
    Line Line3{900, 2310, 1380, 1380}; // second: its pivot sits a pixel off the others
    std::array<double, 4> HandLength{}; // 1 hour, 2 minute, 3 second
};

} // namespace windows
