// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes one key of a settings file over and over (or [count] times), for profile_kills.sh to
// kill mid-write.
#include "classic/profile.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const unsigned long count = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 0;
    for (unsigned long i = 0; count == 0 || i < count; ++i)
        classic::WritePrivateProfileString("chimes", "keep", std::to_string(i % 10), argv[1]);
}
