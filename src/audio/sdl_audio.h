// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classic/mci.h"
#include "classic/sound_device.h"

#include <memory>

namespace audio {

// The program's sound device over SDL2 and SDL2_mixer, with words said by espeak-ng. Every call
// but a MIDI open returns at once, and that one only reads the file's first bytes on the
// caller's thread, to answer with the sequencer's error: the files are read, the words
// synthesised and both played on an audio thread of the device's own. The audio stream is opened
// when something sounds and closed after a few quiet seconds, so an idle clock holds none; without
// any sound device everything is silent and the next sound tries again.
class SdlSoundDevice final : public classic::SoundDevice {
public:
    SdlSoundDevice();
    ~SdlSoundDevice() override;
    SdlSoundDevice(const SdlSoundDevice&) = delete;
    SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

    bool sndPlaySound(const std::string& path, unsigned flags) override;
    long mciSendString(const std::string& command) override;
    void beep() override;
    void setVolume(int percent) override;
    void speak(const std::string& words, classic::Voice voice) override;
    std::chrono::milliseconds lookAhead() const override;

    // Whether an audio stream is open at this moment.
    bool streamOpen() const;

private:
    class Mixer;
    std::unique_ptr<Mixer> mixer_;
    classic::mci::Interpreter mci_;
};

// Starts SDL once with no session bus to reach, before anything in the process connects to
// the bus. SDL connects to the session bus on its first start (for its threads' priority, asked
// of rtkit), and a bus that never answers, or one stopped at that moment, then holds that start
// and every sound for good. SDL tries the bus once a process: failed, it never waits on it again,
// and its sound thread keeps its ordinary priority. The D-Bus library keeps the dead address for
// its later callers until told to forget it (desktop::checkSessionBus does).
void StartSdlWithoutSessionBus();

} // namespace audio
