// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classic/sound_device.h"

#include <cstdint>
#include <string>

// The words the clock says after a chime, when the settings ask it to speak.
namespace startup {

// The voice of the windows' language (languageOf): English where they speak English, French
// where they speak French or keep their design's French texts.
classic::Voice VoiceOf(std::int16_t langue);

// The time of the quarter that hour:minute (0-23, 0-59) lies in, as a sentence: in English on
// the twelve-hour dial the strokes follow ("It's seven o'clock.", "It's a quarter to eight."),
// in French on the twenty-four-hour clock, with "midi" and "minuit" ("Il est dix-neuf heures et
// demie.", "Il est minuit moins le quart."). Other hours and minutes give the empty text.
std::string SpokenTime(int hour, int minute, classic::Voice voice);

} // namespace startup
