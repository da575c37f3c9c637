#include "platform/sdl_audio.h"

#include "platform/wave_file.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The stream stays open this long after the last sound ends, so strokes and calls that follow
// one another keep it, and an idle clock does not.
constexpr auto quietBeforeClosing = std::chrono::seconds(3);
// How often the audio thread looks whether the sounds have ended, only while a stream is open.
constexpr auto quietCheck = std::chrono::milliseconds(250);
// About 23 ms a buffer: a stroke starts without a noticeable delay.
constexpr int bufferFrames = 1024;
constexpr int waveChannel = 0;
constexpr int beepChannel = 1;

// A soft bell-like "ding" of a quarter second: the X bell is silent on most desktops.
std::string beepWave()
{
    constexpr int rate = 44100;
    constexpr double pi = 3.14159265358979323846;
    std::vector<std::int16_t> samples(rate / 4);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double attack = std::min(1.0, t / 0.004);
        const double release = std::min(1.0, (0.25 - t) / 0.01);
        const double tone = std::sin(2 * pi * 880 * t)
            + 0.3 * std::sin(2 * pi * 1760 * t) * std::exp(-t / 0.03)
            + 0.12 * std::sin(2 * pi * 2640 * t) * std::exp(-t / 0.02);
        samples[i] = static_cast<std::int16_t>(12000 * attack * release * std::exp(-t / 0.08)
                                               * tone);
    }
    return waveFileBytes(samples, rate);
}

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

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
struct MusicDeleter {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
using Chunk = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
using Music = std::unique_ptr<Mix_Music, MusicDeleter>;

} // namespace

// Owns everything SDL: the stream, the loaded sounds and the thread they are handled on.
// The program's thread only queues requests, so it never waits for a file or a device.
class SdlSoundDevice::Mixer final : public mci::Sequencer {
public:
    Mixer() : thread_([this] { run(); }) {}
    ~Mixer() override
    {
        post({Request::Quit});
        thread_.join();
    }

    void playWave(const std::filesystem::path& file, unsigned flags)
    {
        post({Request::Wave, file, flags});
    }
    void beep() { post({Request::Beep}); }
    void play(int id, const std::filesystem::path& file) override
    {
        post({Request::PlayMusic, file, 0, id});
    }
    void close(int id) override { post({Request::CloseMusic, {}, 0, id}); }
    bool streamOpen() const { return open_; }
    void setVolume(int percent) { volume_ = std::clamp(percent, 0, 100); }

private:
    struct Request {
        enum Kind { Wave, Beep, PlayMusic, CloseMusic, Quit } kind;
        std::filesystem::path file = {};
        unsigned flags = 0;
        int musicId = 0;
    };

    void post(Request request)
    {
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(std::move(request));
        }
        wake_.notify_one();
    }

    void run()
    {
        std::unique_lock lock(mutex_);
        while (true) {
            // With the stream closed the thread sleeps until asked; it never polls then.
            if (!open_)
                wake_.wait(lock, [this] { return !requests_.empty(); });
            else
                wake_.wait_for(lock, quietCheck, [this] { return !requests_.empty(); });
            while (!requests_.empty()) {
                Request request = std::move(requests_.front());
                requests_.pop_front();
                lock.unlock();
                if (request.kind == Request::Quit) {
                    closeStream();
                    Mix_Quit();
                    return;
                }
                handle(request);
                lock.lock();
            }
            closeWhenQuiet();
        }
    }

    void handle(const Request& request)
    {
        switch (request.kind) {
        case Request::Wave: startWave(request.file, request.flags); break;
        case Request::Beep: startBeep(); break;
        case Request::PlayMusic: startMusic(request.musicId, request.file); break;
        case Request::CloseMusic:
            if (playingMusic_ == request.musicId && open_)
                Mix_HaltMusic();
            if (playingMusic_ == request.musicId)
                playingMusic_ = 0;
            musics_.erase(request.musicId);
            break;
        case Request::Quit: break;
        }
    }

    // A new waveform sound always ends the one before, even when it cannot play itself.
    void startWave(const std::filesystem::path& file, unsigned flags)
    {
        if (open_)
            Mix_HaltChannel(waveChannel);
        wave_.reset();
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec) && openStream())
            wave_.reset(Mix_LoadWAV(file.c_str()));
        if (wave_)
            Mix_PlayChannel(waveChannel, wave_.get(), 0);
        else if (!(flags & SND_NODEFAULT))
            startBeep();
    }

    void startBeep()
    {
        if (!openStream())
            return;
        if (!beep_) {
            const std::string bytes = beepWave();
            beep_.reset(Mix_LoadWAV_RW(
                SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
        }
        if (beep_)
            Mix_PlayChannel(beepChannel, beep_.get(), 0);
    }

    // A device that is already playing goes on; one that has played to its end starts again.
    void startMusic(int id, const std::filesystem::path& file)
    {
        if (!openStream())
            return;
        if (playingMusic_ == id && Mix_PlayingMusic())
            return;
        auto& music = musics_[id];
        if (!music)
            music.reset(Mix_LoadMUS(file.c_str()));
        if (music && Mix_PlayMusic(music.get(), 0) == 0)
            playingMusic_ = id;
    }

    bool openStream()
    {
        lastSound_ = Clock::now();
        if (open_)
            return true;
        // Ctrl+C and termination belong to the program, not to SDL's event queue.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tintalex");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS,
                          bufferFrames)
            != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_SetPostMix(applyVolume, this);
        const char* chosenFonts = std::getenv("SDL_SOUNDFONTS");
        if (!chosenFonts || !*chosenFonts) {
            const std::string font = generalMidiSoundFont();
            if (!font.empty())
                Mix_SetSoundFonts(font.c_str());
        }
        open_ = true;
        return true;
    }

    // Runs on SDL's audio thread on the finished mix, so the level reaches every sound alike.
    static void applyVolume(void* self, Uint8* stream, int length)
    {
        const int volume = static_cast<Mixer*>(self)->volume_;
        if (volume >= 100)
            return;
        auto* samples = reinterpret_cast<std::int16_t*>(stream);
        for (int i = 0; i < length / 2; ++i)
            samples[i] = static_cast<std::int16_t>(samples[i] * volume / 100);
    }

    void closeWhenQuiet()
    {
        if (!open_)
            return;
        const auto now = Clock::now();
        if (Mix_Playing(-1) > 0 || Mix_PlayingMusic())
            lastSound_ = now;
        else if (now - lastSound_ >= quietBeforeClosing)
            closeStream();
    }

    // The loaded sounds belong to the stream's format, so they go with it; an open MIDI
    // device keeps its file and loads it again when it next plays.
    void closeStream()
    {
        if (!open_)
            return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        wave_.reset();
        beep_.reset();
        musics_.clear();
        playingMusic_ = 0;
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
        // The synthesizer's instruments take megabytes that the allocator would otherwise
        // keep for the rest of an idle run.
        malloc_trim(0);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> requests_;
    std::atomic<bool> open_ = false;
    std::atomic<int> volume_ = 100;
    // Used on the audio thread only.
    Clock::time_point lastSound_;
    Chunk wave_;
    Chunk beep_;
    std::map<int, Music> musics_;
    int playingMusic_ = 0;
    std::thread thread_; // last, so it starts once everything above is ready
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

bool SdlSoundDevice::streamOpen() const { return mixer_->streamOpen(); }

} // namespace platform
