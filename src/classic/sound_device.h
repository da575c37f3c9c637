// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>

namespace classic {

inline constexpr unsigned SND_ASYNC = 1;
inline constexpr unsigned SND_NODEFAULT = 2;

// The languages the device speaks.
enum class Voice { English, French };

// The sound services the program plays through: the waveform player, the MCI command
// interpreter of the MIDI sequencer, the system beep and a voice. Tests record the calls
// instead.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Starts the waveform file and returns at once; a new call cuts the sound still playing.
    virtual bool sndPlaySound(const std::string& path, unsigned flags) = 0;
    // Runs one MCI command string; 0 on success, else an MCI error number.
    virtual long mciSendString(const std::string& command) = 0;
    // A short tone through the sound device.
    virtual void beep() = 0;
    // The level of everything played from now on and of what is playing, in percent of full
    // loudness (0-100; values outside are taken as the nearest end). Only the program's own
    // sound changes, never the system's volume. Starts at 100.
    virtual void setVolume(int percent) = 0;
    // Says the words once the sounds asked for before them have ended, at the same volume;
    // returns at once. A later call replaces words still waiting. Where the system lacks the
    // voice, nothing is said and the log says why.
    virtual void speak(const std::string& words, Voice voice) = 0;
    // How long before the moment a sound is to be heard it must be asked for: a sound asked
    // for while a timer's tick runs is meant for the moment that tick stands for
    // (base::DueMoment), and is heard then when asked this much ahead.
    virtual std::chrono::milliseconds lookAhead() const { return {}; }
};

} // namespace classic
