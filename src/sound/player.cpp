// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/player.h"

#include "base/text.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>

namespace sound {

namespace {

bool fitsInSixteenBits(long result)
{
    return result >= std::numeric_limits<std::int16_t>::min()
        && result <= std::numeric_limits<std::int16_t>::max();
}

bool isWave(const std::string& path) { return base::EndsWithIgnoringCase(path, "wav"); }
bool isMidi(const std::string& path) { return base::EndsWithIgnoringCase(path, "mid"); }

// A RIFF file's form ("WAVE", or "RMID" for MIDI in RIFF) or a standard MIDI file's "MThd".
bool startsAs(const std::string& path, bool wave)
{
    std::array<char, 12> head{};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(head.data(), head.size()))
        return false;
    const std::string_view bytes(head.data(), head.size());
    const bool riff = bytes.starts_with("RIFF");
    if (wave)
        return riff && bytes.substr(8, 4) == "WAVE";
    return bytes.starts_with("MThd") || (riff && bytes.substr(8, 4) == "RMID");
}

} // namespace

void PlaySoundText(classic::SoundDevice& device, const std::string& soundText)
{
    if (soundText == kBeepSound)
        device.beep();
    else
        PlayFile(device, soundText);
}

void PlayFile(classic::SoundDevice& device, const std::string& path)
{
    if (isWave(path)) {
        device.sndPlaySound(path, classic::SND_ASYNC | classic::SND_NODEFAULT);
        return;
    }
    if (isMidi(path))
        PlayMidi(device, path);
}

SoundFault FaultOf(const std::string& soundText)
{
    if (soundText == kBeepSound)
        return SoundFault::None;
    std::error_code ec;
    if (soundText.empty() || !std::filesystem::exists(soundText, ec))
        return SoundFault::Missing;
    const bool wave = isWave(soundText);
    if (!wave && !isMidi(soundText))
        return SoundFault::NotSound;
    return std::filesystem::is_regular_file(soundText, ec) && startsAs(soundText, wave)
        ? SoundFault::None
        : SoundFault::NotSound;
}

void PlayMidi(classic::SoundDevice& device, const std::string& path)
{
    // The path is quoted so that blanks stay inside it; a path holding a quote could close
    // the quotes and add words of its own, so it is not sent at all.
    if (path.find('"') != std::string::npos)
        return;
    try {
        for (const std::string& command :
             {"open \"" + path + "\" alias sequence", std::string("Window sequence handle 0"),
              std::string("play sequence")}) {
            // A failed command is ignored, but a result that is not an MCI number at all
            // means something is badly wrong, and nothing more is sent.
            if (!fitsInSixteenBits(device.mciSendString(command)))
                return;
        }
    } catch (...) {}
}

void CloseMidi(classic::SoundDevice& device)
{
    try {
        device.mciSendString("close sequence");
    } catch (...) {}
}

} // namespace sound
