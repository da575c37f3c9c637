#pragma once

#include "platform/audio.h"

#include <string>

// Playing a sound named by its file: the last three letters choose the way.
namespace sound {

// Plays a SoundSpec, the text that names a sound: exactly "beep" (lower case, nothing around
// it) is the system beep; anything else goes to PlayFile.
void PlaySoundSpec(platform::SoundDevice& device, const std::string& soundName);
// "...WAV" plays as a waveform file, "...MID" through the MIDI sequencer (any case);
// anything else is silent. It knows no "beep" keyword: PlaySoundSpec does.
void PlayFile(platform::SoundDevice& device, const std::string& path);
// Opens the file under the alias "sequence" and plays it; every failure is silent.
void PlayMidi(platform::SoundDevice& device, const std::string& path);
// Releases the alias "sequence", which stops its music.
void CloseMidi(platform::SoundDevice& device);

} // namespace sound
