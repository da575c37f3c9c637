// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sound_stream.h"

#include "audio/log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace audio {

namespace {

// A tenth of a second a buffer: through a sound server, a 23 ms buffer ran dry on a busy
// machine and left holes in the strokes.
constexpr int kBufferFrames = 4410;

// Debian's small General MIDI SoundFont, looked for in the system's data folders.
std::string generalMidiSoundFont()
{
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    std::string dir;
    while (std::getline(list, dir, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / "sounds" / "sf2"
            / "TimGM6mb.sf2";
        std::error_code ec;
        if (!dir.empty() && std::filesystem::is_regular_file(candidate, ec))
            return candidate.string();
    }
    return {};
}

void logFromSdl(void*, int, SDL_LogPriority priority, const char* message)
{
    if (priority >= SDL_LOG_PRIORITY_WARN)
        qCWarning(logSound) << "SDL:" << message;
    else
        qCDebug(logSound) << "SDL:" << message;
}

// The synthesizer prints its complaints on standard error unless told otherwise; a file
// with more notes than it has voices makes hundreds of them.
void logFromSynthesizer(int level, const char* message, void*)
{
    constexpr int serious = 1; // panic and errors; warnings, information and debugging follow
    if (level <= serious)
        qCWarning(logSound) << "synthesizer:" << message;
    else
        qCDebug(logSound) << "synthesizer:" << message;
}

// The mixer loads the synthesizer library by this name when it first plays MIDI; loading it
// here first gives the very same library, whose messages can then be taken over.
void routeSynthesizerMessages()
{
    static const bool routed = [] {
        void* library = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return false;
        using LogFunction = void (*)(int, const char*, void*);
        using SetLogFunction = LogFunction (*)(int, LogFunction, void*);
        const auto set = reinterpret_cast<SetLogFunction>(dlsym(library, "fluid_set_log_function"));
        if (!set)
            return false;
        for (int level = 0; level <= 4; ++level)
            set(level, logFromSynthesizer, nullptr);
        return true; // the library stays loaded, so the routing holds
    }();
    (void)routed;
}

// Where SDL would play through a PulseAudio-compatible server too: SDL's own choice unless a
// driver is named.
bool throughSoundServer()
{
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return !driver || !*driver || std::string(driver) == "pulseaudio"
        || std::string(driver) == "pipewire";
}

} // namespace

SoundStream::SoundStream() = default;

SoundStream::~SoundStream() { close(); }

bool SoundStream::open(int rate, int channels, SoundMix& mix, bool music)
{
    if (mix_)
        return true;
    if (!music && throughSoundServer()) {
        pulse_ = PulseOutput::open(rate, channels, mix);
        if (pulse_) {
            mix_ = &mix;
            qCDebug(logSound) << "stream open through the sound server:" << rate << "Hz,"
                              << channels << "channels";
            return true;
        }
    }
    return openSdl(rate, channels, mix);
}

bool SoundStream::openSdl(int rate, int channels, SoundMix& mix)
{
    // Ctrl+C and termination belong to the program, not to SDL's event queue.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tintalex");
    SDL_LogSetOutputFunction(logFromSdl, nullptr);
    // The events tell when the stream's device goes away, e.g. the sound server ends.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        qCWarning(logSound) << "no sound device:" << SDL_GetError();
        return false;
    }
    if (Mix_OpenAudioDevice(rate, MIX_DEFAULT_FORMAT, channels, kBufferFrames, nullptr, 0) != 0) {
        qCWarning(logSound) << "cannot open the sound stream:" << Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
        return false;
    }
    // SDL's file and silent drivers play at no clock of their own.
    const std::string driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    mix.start(driver != "disk" && driver != "dummy");
    routeSynthesizerMessages();
    const char* chosenFonts = std::getenv("SDL_SOUNDFONTS");
    if (!chosenFonts || !*chosenFonts) {
        const std::string font = generalMidiSoundFont();
        if (!font.empty())
            Mix_SetSoundFonts(font.c_str());
    }
    mix_ = &mix;
    Mix_SetPostMix(mixCallback, mix_);
    qCDebug(logSound) << "stream open:" << rate << "Hz," << channels << "channels";
    return true;
}

void SoundStream::close()
{
    if (!mix_)
        return;
    if (pulse_) {
        pulse_.reset();
    } else {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
    }
    mix_->stop();
    mix_ = nullptr;
    qCDebug(logSound) << "stream closed";
}

int SoundStream::takeUnderflows() { return pulse_ ? pulse_->takeUnderflows() : 0; }

bool SoundStream::deviceRemoved()
{
    if (!mix_)
        return false;
    if (pulse_)
        return pulse_->dead();
    SDL_Event event;
    bool removed = false;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_AUDIODEVICEREMOVED, SDL_AUDIODEVICEREMOVED)
           > 0)
        removed = removed || !event.adevice.iscapture;
    return removed;
}

void SoundStream::mixCallback(void* mix, unsigned char* stream, int length)
{
    static_cast<SoundMix*>(mix)->mix(reinterpret_cast<std::int16_t*>(stream),
                                     static_cast<std::size_t>(length) / 2, SoundMix::Clock::now());
}

} // namespace audio
