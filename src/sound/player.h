#pragma once

#include "classic/sound_device.h"

#include <string>

// Playing a sound named by its file: the last three letters choose the way.
namespace sound {

// The sound text that names the system beep rather than a file: exactly this, lower case with
// nothing around it. Settings hold it where a sound was left empty.
inline constexpr char kBeepSound[] = "beep";

// Plays a sound text: kBeepSound is the system beep; anything else goes to PlayFile.
void PlaySoundText(classic::SoundDevice& device, const std::string& soundText);
// "...WAV" plays as a waveform file, "...MID" through the MIDI sequencer (any case);
// anything else is silent. It knows no beep keyword: PlaySoundText does.
void PlayFile(classic::SoundDevice& device, const std::string& path);
// Opens the file under the alias "sequence" and plays it; every failure is silent.
void PlayMidi(classic::SoundDevice& device, const std::string& path);
// Releases the alias "sequence", which stops its music.
void CloseMidi(classic::SoundDevice& device);

} // namespace sound
