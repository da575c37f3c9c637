// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classic/sound_device.h"

#include <string>

namespace audio {

// The synthesizer's settings, which its own command takes as -s, -p and -a: the speed in words
// a minute, the pitch (0-100) and the amplitude (0-200), all its defaults, at which the voice
// comes out about as loud as the bell.
inline constexpr int kWordsPerMinute = 175;
inline constexpr int kPitch = 50;
inline constexpr int kAmplitude = 100;

// The synthesizer's name of each voice (its -v).
const char* voiceName(classic::Voice voice);

// The words in the voice, said by espeak-ng, as the bytes of a mono 16-bit wave file, without
// the pause the synthesizer's command adds after them (its -z); the words are read as plain
// text, never as markup or phonemes, in UTF-8 or else in the voice's 8-bit character set. Empty,
// and logged, where the synthesizer's data or the voice is missing. The synthesizer holds one
// state for the whole process: one thread at a time (the sound device's).
std::string spokenWave(const std::string& words, classic::Voice voice);

} // namespace audio
