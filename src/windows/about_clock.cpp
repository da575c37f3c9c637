// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/about_clock.h"

#include <cmath>

namespace windows {

namespace {

// Degrees to radians through the truncated 3.14159265, not the exact pi: the hands have always
// been placed with it, and floor turns its tiny differences into whole twips.
constexpr double kRadiansPerDegree = 3.14159265 / 180;

} // namespace

double Longueur(const Line& objet)
{
    return std::sqrt((objet.X1 - objet.X2) * (objet.X1 - objet.X2)
                     + (objet.Y1 - objet.Y2) * (objet.Y1 - objet.Y2));
}

AboutClock::AboutClock()
{
    HandLength[1] = Longueur(Line1);
    HandLength[2] = Longueur(Line2);
    HandLength[3] = Longueur(Line3);
}

void AboutClock::angulaire(Line& objet, double A, std::int16_t indice)
{
    const double r = (A - 90) * kRadiansPerDegree;
    const double q = 90 * kRadiansPerDegree;
    // floor, not rounding: a hand at nine o'clock reaches one twip further than at three.
    objet.X1 = objet.X2 + std::floor(HandLength[indice] * std::cos(r));
    objet.Y1 = objet.Y2 + std::floor(HandLength[indice] * std::cos(q - r));
}

void AboutClock::showTime(const base::TimeOfDay& time)
{
    const double h = time.hour;
    const double m = time.minute;
    const double s = time.second;
    double p = h + m / 60;
    // Only above twelve: twelve o'clock itself stays 12 and points up as 0 does.
    if (p > 12)
        p -= 12;
    angulaire(Line1, p * 30, 1);
    angulaire(Line2, (m + s / 60) * 6, 2);
    angulaire(Line3, s * 6, 3);
}

} // namespace windows
