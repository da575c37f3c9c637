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

namespace audio {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The stream stays open this long after the last sound ends, so strokes and calls that follow
// one another keep it, and an idle clock does not.
constexpr auto quietBeforeClosing = 3s;
// How often the device's thread looks after an open stream: sounds ended, files to read on, a
// stream that died.
constexpr auto openCheck = 250ms;
// How often it looks whether music being loaded is ready to start, and whether the sounds that
// words wait for have ended.
constexpr auto musicLoadCheck = 10ms;
constexpr auto wordsCheck = 20ms;
// The first sound of a run starts this far ahead of the buffer being mixed: a buffer, and the
// time a request takes to reach the mix, with room to spare.
constexpr auto leadTime = 260ms;
// The stream's rate and layout, whatever the device's.
constexpr int rate = MIX_DEFAULT_FREQUENCY;
constexpr int channels = MIX_DEFAULT_CHANNELS;

bool tooLate(Clock::time_point asked) { return Clock::now() - asked > SoundTimeline::kLatest; }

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
        requests_.post({Request::Wave, file, flags});
    }
    void beep() { requests_.post({Request::Beep}); }
    void play(int id, const std::filesystem::path& file) override
    {
        requests_.post({Request::PlayMusic, file, 0, id});
    }
    void close(int id) override { requests_.post({Request::CloseMusic, {}, 0, id}); }
    void speak(const std::string& words, classic::Voice voice)
    {
        requests_.post({Request::Speak, {}, 0, 0, words, voice});
    }
    bool streamOpen() const { return open_; }
    void setVolume(int percent) { mix_.setVolume(percent); }

private:
    void handle(const Request& request) override
    {
        closeIfDead();
        switch (request.kind) {
        case Request::Wave: startWave(request); break;
        case Request::Beep: startBeep(request.asked); break;
        case Request::PlayMusic:
            if (!tooLate(request.asked) && openStream())
                music_.play(request.musicId, request.file, request.asked);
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
                              << "ms after its request";
        if (const int dropped = mix_.takeDropped())
            qCWarning(logSound) << dropped
                                << "sound(s) dropped: they could not start within a second";
        mix_.freeRetired();
        sources_.readAhead();
        const auto now = Clock::now();
        if (music_.playing() || mix_.busy() || music_.loading())
            lastSound_ = now;
        else if (now - lastSound_ >= quietBeforeClosing)
            closeStream();
    }

    std::optional<Clock::duration> nextLook() const override
    {
        if (!open_)
            return std::nullopt;
        if (music_.loading())
            return musicLoadCheck;
        return waitingWords_ ? wordsCheck : openCheck;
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
        if (!tooLate(request.asked) && std::filesystem::is_regular_file(request.file, ec)
            && openStream())
            source = sources_.wave(request.file);
        else if (!request.file.empty() && !std::filesystem::is_regular_file(request.file, ec))
            qCDebug(logSound) << "no sound file" << request.file.c_str();
        if (open_)
            mix_.hand({request.asked, SoundMix::waveSlot, source});
        if (!source && !(request.flags & classic::SND_NODEFAULT))
            startBeep(request.asked);
    }

    void startBeep(Clock::time_point asked)
    {
        if (tooLate(asked) || !openStream())
            return;
        if (auto source = sources_.beep())
            mix_.hand({asked, SoundMix::beepSlot, std::move(source)});
    }

    // Words are made ready at once and wait for the sounds asked for before them to end;
    // newer words take the place of any still waiting.
    void prepareWords(const Request& request)
    {
        waitingWords_.reset();
        if (tooLate(request.asked))
            return;
        const std::string wave = spokenWave(request.words, request.voice);
        if (!wave.empty() && openStream())
            waitingWords_ = sources_.inMemory(wave);
    }

    void startWordsWhenQuiet()
    {
        if (!waitingWords_ || mix_.busy() || music_.playing() || music_.loading())
            return;
        mix_.hand({Clock::now(), SoundMix::wordsSlot, std::move(waitingWords_)});
        waitingWords_.reset();
    }

    bool openStream()
    {
        lastSound_ = Clock::now();
        if (open_)
            return true;
        if (!stream_.open(rate, channels, mix_))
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
    SoundMix mix_{rate, channels,
                  static_cast<int>(rate* std::chrono::duration<double>(leadTime).count())};
    // Used on the device's thread only.
    Clock::time_point lastSound_;
    SoundStream stream_;
    SoundSources sources_{rate, channels};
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

bool SdlSoundDevice::streamOpen() const { return mixer_->streamOpen(); }

} // namespace audio
