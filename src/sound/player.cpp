#include "sound/player.h"

#include "base/text.h"

#include <cstdint>
#include <limits>

namespace sound {

namespace {

bool fitsInSixteenBits(long result)
{
    return result >= std::numeric_limits<std::int16_t>::min()
        && result <= std::numeric_limits<std::int16_t>::max();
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
    if (base::EndsWithIgnoringCase(path, "wav")) {
        device.sndPlaySound(path, classic::SND_ASYNC | classic::SND_NODEFAULT);
        return;
    }
    if (base::EndsWithIgnoringCase(path, "mid"))
        PlayMidi(device, path);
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
