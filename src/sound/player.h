// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classic/sound_device.h"

#include <string>

// Playing a sound named by its file: the last three letters choose the way.
namespace sound {

// The sound text that names the system beep rather than a file: exactly this, lower case with
// nothing around it. Settings hold it where a sound was left empty.
inline constexpr char kBeepSound[] = "beep";
// The program's own sounds, beside it: a stroke of the bell and a cuckoo's call.
inline constexpr char kBellStroke[] = "cloche1.wav";
inline constexpr char kCuckooCall[] = "coucou1.wav";

// Plays a sound text: kBeepSound is the system beep; anything else goes to PlayFile.
void PlaySoundText(classic::SoundDevice& device, const std::string& soundText);
// "...WAV" plays as a waveform file, "...MID" through the MIDI sequencer (any case);
// anything else is silent. It knows no beep keyword: PlaySoundText does.
void PlayFile(classic::SoundDevice& device, const std::string& path);
// Why a sound text would play nothing, found before it is played: the beep always plays; a
// file plays when it is there and its first bytes are those of what its name says, a RIFF WAVE
// file or a standard MIDI file. A relative name is looked for from the current folder, as it is
// played; a name that ends in neither plays nothing.
enum class SoundFault { None, Missing, NotSound };
SoundFault FaultOf(const std::string& soundText);
// Opens the file under the alias "sequence" and plays it; every failure is silent.
void PlayMidi(classic::SoundDevice& device, const std::string& path);
// Releases the alias "sequence", which stops its music.
void CloseMidi(classic::SoundDevice& device);

} // namespace sound
