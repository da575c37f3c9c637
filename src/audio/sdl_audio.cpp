// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sdl_audio.h"

#include "audio/log.h"
#include "audio/music.h"
#include "audio/request_thread.h"
#include "audio/sound_mix.h"
#include "audio/sound_sources.h"
#include "audio/sound_stream.h"
#include "audio/speech.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace audio {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The stream stays open this long after the last sound ends, so strokes and calls that follow
// one another keep it, and an idle clock does not.
constexpr auto kQuietBeforeClosing = 3s;
// How often the device's thread looks after an open stream: sounds ended, files to read on, a
// stream that died.
constexpr auto kOpenCheck = 250ms;
// How often it looks whether music being loaded, or waiting for its moment, is to start, and
// whether the sounds that words wait for have ended.
constexpr auto kMusicCheck = 10ms;
constexpr auto kWordsCheck = 20ms;
// How long before its moment a sound is asked for: the buffer that holds its frame is mixed up
// to two buffers before it is heard (one held by the server, and the frame at the end of its
// own), and a closed stream first opens, which takes up to a tenth of a second through a
// sound server; with room to spare for the request to reach the mix.
constexpr auto kLookAheadTime = 400ms;
// How long after its request a sound asked for at once is heard, as it always was: a window's
// Listen button or a sound test.
constexpr auto kAtOnceDelay = 260ms;
// The stream's rate and layout, whatever the device's.
constexpr int kRate = MIX_DEFAULT_FREQUENCY;
constexpr int kChannels = MIX_DEFAULT_CHANNELS;
// What a sound server holds of the stream, at the most, as it plays. SDL asks it for a latency
// of one buffer (100 ms); PulseAudio keeps some 30 ms of that in the sink and about 70 ms for
// the stream, as measured through PulseAudio 16 and PipeWire 0.3.65 (SDL2 passes on no report
// of the stream's own). Where a stream's buffers fall against the sink's own period moves its
// sounds by up to 10 ms either way from one stream to the next; the figure is set to the middle
// of that spread as PulseAudio showed it, PipeWire's lying a few milliseconds later.
constexpr int kServerHolds = kRate * 68 / 1000;

bool tooLate(Clock::time_point moment) { return Clock::now() - moment > SoundTimeline::kLatest; }

} // namespace

// Handles the requests on the device's thread: opens the stream when something sounds, hands
// waveforms and the beep to the mix at the moment their request calls for, plays MIDI music
// through the mixer, and closes the stream after a few quiet seconds.
class SdlSoundDevice::Mixer final : public classic::mci::Sequencer, RequestThread::Handler {
public:
    Mixer() = default;
    ~Mixer() override { requests_.stop(); }
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    void playWave(const std::filesystem::path& file, unsigned flags)
    {
        requests_.post({Request::Wave, file, flags, 0, moments_.next()});
    }
    void beep() { requests_.post({Request::Beep, {}, 0, 0, moments_.next()}); }
    void play(int id, const std::filesystem::path& file) override
    {
        requests_.post({Request::PlayMusic, file, 0, id, moments_.next()});
    }
    void close(int id) override
    {
        requests_.post({Request::CloseMusic, {}, 0, id, moments_.next()});
    }
    void speak(const std::string& words, classic::Voice voice)
    {
        requests_.post({Request::Speak, {}, 0, 0, moments_.next(), words, voice});
    }
    bool streamOpen() const { return open_; }
    void setVolume(int percent) { mix_.setVolume(percent); }

private:
    void handle(const Request& request) override
    {
        closeIfDead();
        switch (request.kind) {
        case Request::Wave: startWave(request); break;
        case Request::Beep: startBeep(request.moment); break;
        case Request::PlayMusic:
            if (!tooLate(request.moment) && openStream(true))
                music_.play(request.musicId, request.file, request.moment);
            break;
        case Request::CloseMusic: music_.close(request.musicId); break;
        case Request::Speak: prepareWords(request); break;
        }
    }

    void lookAfter() override
    {
        closeIfDead();
        if (!open_)
            return;
        music_.startLoaded();
        startWordsWhenQuiet();
        for (const auto delay : mix_.takeStartDelays())
            qCDebug(logSound) << "a sound starts"
                              << std::chrono::duration<double, std::milli>(delay).count()
                              << "ms after its moment";
        if (const int dry = stream_.takeUnderflows())
            qCWarning(logSound) << "the sound server ran out of frames" << dry << "time(s)";
        if (const int dropped = mix_.takeDropped())
            qCWarning(logSound) << dropped
                                << "sound(s) dropped: they could not start within a second";
        mix_.freeRetired();
        sources_.readAhead();
        const auto now = Clock::now();
        if (music_.playing() || mix_.busy() || music_.loading() || music_.waiting())
            lastSound_ = now;
        else if (now - lastSound_ >= kQuietBeforeClosing)
            closeStream();
    }

    std::optional<Clock::duration> nextLook() const override
    {
        if (!open_)
            return std::nullopt;
        if (music_.loading() || music_.waiting())
            return kMusicCheck;
        return waitingWords_ ? kWordsCheck : kOpenCheck;
    }

    void finish() override
    {
        closeStream();
        Mix_Quit();
        SDL_TLSCleanup(); // as after a music load
    }

    // A new waveform sound always ends the one before, even when it cannot play itself.
    void startWave(const Request& request)
    {
        std::shared_ptr<Source> source;
        std::error_code ec;
        if (!tooLate(request.moment) && std::filesystem::is_regular_file(request.file, ec)
            && openStream())
            source = sources_.wave(request.file);
        else if (!request.file.empty() && !std::filesystem::is_regular_file(request.file, ec))
            qCDebug(logSound) << "no sound file" << request.file.c_str();
        if (open_)
            mix_.hand({request.moment, SoundMix::waveSlot, source});
        if (!source && !(request.flags & classic::SND_NODEFAULT))
            startBeep(request.moment);
    }

    void startBeep(Clock::time_point moment)
    {
        if (tooLate(moment) || !openStream())
            return;
        if (auto source = sources_.beep())
            mix_.hand({moment, SoundMix::beepSlot, std::move(source)});
    }

    // Words are made ready at once and wait for the sounds asked for before them to end;
    // newer words take the place of any still waiting.
    void prepareWords(const Request& request)
    {
        waitingWords_.reset();
        if (tooLate(request.moment))
            return;
        const std::string wave = spokenWave(request.words, request.voice);
        if (!wave.empty() && openStream())
            waitingWords_ = sources_.inMemory(wave);
    }

    void startWordsWhenQuiet()
    {
        if (!waitingWords_ || mix_.busy() || music_.playing() || music_.loading())
            return;
        // As a sound asked for at once: the last frames of the sound before are still on their
        // way to the speaker, and the words come a breath after them rather than on their heels.
        mix_.hand({Clock::now() + kAtOnceDelay, SoundMix::wordsSlot, std::move(waitingWords_)});
        waitingWords_.reset();
    }

    // With music: a stream that plays it, in place of one that cannot.
    bool openStream(bool music = false)
    {
        lastSound_ = Clock::now();
        if (open_ && music && !stream_.playsMusic())
            closeStream();
        if (open_)
            return true;
        if (!stream_.open(kRate, kChannels, mix_, music))
            return false;
        music_.listen();
        open_ = true;
        return true;
    }

    // A stream whose device went away, e.g. a sound server that ended, takes nothing more;
    // the next sound opens a new one.
    void closeIfDead()
    {
        if (!open_ || !stream_.deviceRemoved())
            return;
        qCWarning(logSound) << "the sound stream died; the next sound opens a new one";
        closeStream();
    }

    void closeStream()
    {
        if (!open_)
            return;
        music_.halt();
        stream_.close();
        waitingWords_.reset();
        sources_.clear();
        music_.forget();
        open_ = false;
        // The synthesizer's instruments take megabytes that the allocator would otherwise
        // keep for the rest of an idle run.
        malloc_trim(0);
    }

    std::atomic<bool> open_ = false;
    SoundMix mix_{kRate, kChannels, kServerHolds};
    SoundMoments moments_{kAtOnceDelay};
    // Used on the device's thread only.
    Clock::time_point lastSound_;
    SoundStream stream_;
    SoundSources sources_{kRate, kChannels};
    MusicPlayer music_;
    std::shared_ptr<Source> waitingWords_;
    RequestThread requests_{*this}; // last, so it starts once everything above is ready
};

SdlSoundDevice::SdlSoundDevice() : mixer_(std::make_unique<Mixer>()), mci_(*mixer_) {}

SdlSoundDevice::~SdlSoundDevice() = default;

bool SdlSoundDevice::sndPlaySound(const std::string& path, unsigned flags)
{
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(path, ec);
    mixer_->playWave(ec ? std::filesystem::path() : file, flags);
    return true;
}

long SdlSoundDevice::mciSendString(const std::string& command) { return mci_.send(command); }

void SdlSoundDevice::beep() { mixer_->beep(); }

void SdlSoundDevice::setVolume(int percent) { mixer_->setVolume(percent); }

void SdlSoundDevice::speak(const std::string& words, classic::Voice voice)
{
    mixer_->speak(words, voice);
}
std::chrono::milliseconds SdlSoundDevice::lookAhead() const { return kLookAheadTime; }

bool SdlSoundDevice::streamOpen() const { return mixer_->streamOpen(); }

void StartSdlWithoutSessionBus()
{
    constexpr const char* kAddress = "DBUS_SESSION_BUS_ADDRESS";
    std::optional<std::string> address;
    if (const char* given = std::getenv(kAddress))
        address = given;
    ::setenv(kAddress, "unix:path=/dev/null/no-bus", 1);
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0)
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    if (address)
        ::setenv(kAddress, address->c_str(), 1);
    else
        ::unsetenv(kAddress);
}

} // namespace audio
