#include "audio/sdl_audio.h"

#include "audio/log.h"
#include "audio/sound_timeline.h"
#include "audio/wave_file.h"
#include "base/due_moment.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

namespace audio {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The stream stays open this long after the last sound ends, so strokes and calls that follow
// one another keep it, and an idle clock does not.
constexpr auto quietBeforeClosing = 3s;
// How often the audio thread looks after an open stream: sounds ended, files to read on, a
// stream that died.
constexpr auto openCheck = 250ms;
// How often it looks whether music being loaded is ready to start.
constexpr auto musicLoadCheck = 10ms;
// A tenth of a second a buffer: through a sound server, a 23 ms buffer ran dry on a busy
// machine and left holes in the strokes.
constexpr int bufferFrames = 4410;
// The first sound of a run starts this far ahead of the buffer being mixed: a buffer, and the
// time a request takes to reach the mix, with room to spare.
constexpr auto leadTime = 160ms;
// A file that would take more than this decoded is read while it plays, a piece at a time.
constexpr std::uintmax_t wholeSoundLimit = 4u << 20;
// A file that cannot be read piece by piece is played only up to this size: decoding it whole
// may take many times as much.
constexpr std::uintmax_t unstreamableFileLimit = 1u << 20;
// What MIDI music is raised by (8 dB), and the peak it is held under.
constexpr float musicGain = 2.5f;
constexpr float musicCeiling = 0.9f * 32767;
// How much of a file read while it plays is kept decoded ahead of the mix.
constexpr auto streamAhead = 3s;

enum Slot { waveSlot, beepSlot, slotCount };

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

struct MusicDeleter {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
using Music = std::unique_ptr<Mix_Music, MusicDeleter>;
struct LoadedMusic {
    Music music;
    std::string error;
};

using Samples = std::vector<std::int16_t>;

// A sound as the mix takes it: frames in the stream's format, 16-bit samples interleaved.
class Source {
public:
    virtual ~Source() = default;
    // Adds its next frames to mix, as many as it has up to `samples` samples; false once it
    // has nothing more to give.
    virtual bool mixInto(float* mix, std::size_t samples) = 0;
};

// A sound held whole, shared by every play of it.
class HeldSource final : public Source {
public:
    explicit HeldSource(std::shared_ptr<const Samples> samples) : samples_(std::move(samples)) {}
    bool mixInto(float* mix, std::size_t samples) override
    {
        const std::size_t count = std::min(samples, samples_->size() - position_);
        const std::int16_t* from = samples_->data() + position_;
        for (std::size_t i = 0; i < count; ++i)
            mix[i] += static_cast<float>(from[i]);
        position_ += count;
        return position_ < samples_->size();
    }

private:
    std::shared_ptr<const Samples> samples_;
    std::size_t position_ = 0;
};

// A file read while it plays: the device's thread decodes ahead, the mix takes from the front.
class StreamedSource final : public Source {
public:
    StreamedSource(WaveReader reader, SDL_AudioStream* converter)
        : reader_(std::move(reader)), converter_(converter)
    {}
    ~StreamedSource() override { SDL_FreeAudioStream(converter_); }
    StreamedSource(const StreamedSource&) = delete;
    StreamedSource& operator=(const StreamedSource&) = delete;

    // On the device's thread: decodes until `ahead` samples wait or the file is done.
    void fill(std::size_t ahead)
    {
        constexpr std::size_t piece = 8192;
        while (!ended_ && waiting() < ahead) {
            if (reader_.read(raw_, piece) == 0) {
                SDL_AudioStreamFlush(converter_);
                takeConverted();
                ended_ = true;
                break;
            }
            widen();
            if (SDL_AudioStreamPut(converter_, raw_.data(), static_cast<int>(raw_.size())) != 0) {
                qCWarning(logSound) << "cannot convert a long sound:" << SDL_GetError();
                ended_ = true;
                break;
            }
            takeConverted();
        }
    }

    bool mixInto(float* mix, std::size_t samples) override
    {
        std::lock_guard lock(mutex_);
        const std::size_t count = std::min(samples, queue_.size());
        for (std::size_t i = 0; i < count; ++i)
            mix[i] += static_cast<float>(queue_[i]);
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(count));
        return !(ended_ && queue_.empty());
    }

private:
    std::size_t waiting()
    {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }

    // The converter knows no 24-bit samples and no doubles: they become 32-bit ones first.
    void widen()
    {
        if (reader_.encoding() == WaveReader::Encoding::Signed24) {
            std::vector<char> wide(raw_.size() / 3 * 4);
            for (std::size_t i = 0, o = 0; i + 3 <= raw_.size(); i += 3, o += 4) {
                wide[o] = 0;
                std::memcpy(&wide[o + 1], &raw_[i], 3);
            }
            raw_.swap(wide);
        } else if (reader_.encoding() == WaveReader::Encoding::Float64) {
            std::vector<char> narrow(raw_.size() / 2);
            for (std::size_t i = 0; i + 8 <= raw_.size(); i += 8) {
                double value;
                std::memcpy(&value, &raw_[i], 8);
                const auto single = static_cast<float>(value);
                std::memcpy(&narrow[i / 2], &single, 4);
            }
            raw_.swap(narrow);
        }
    }

    void takeConverted()
    {
        Samples converted;
        while (const int available = SDL_AudioStreamAvailable(converter_)) {
            converted.resize(static_cast<std::size_t>(available) / 2);
            const int got = SDL_AudioStreamGet(converter_, converted.data(), available);
            if (got <= 0)
                break;
            std::lock_guard lock(mutex_);
            queue_.insert(queue_.end(), converted.begin(), converted.begin() + got / 2);
        }
    }

    WaveReader reader_;
    SDL_AudioStream* converter_;
    std::vector<char> raw_;
    std::mutex mutex_;
    std::deque<std::int16_t> queue_;
    std::atomic<bool> ended_ = false;
};

SDL_AudioFormat sdlFormat(WaveReader::Encoding encoding)
{
    switch (encoding) {
    case WaveReader::Encoding::Unsigned8: return AUDIO_U8;
    case WaveReader::Encoding::Signed16: return AUDIO_S16LSB;
    case WaveReader::Encoding::Signed24:
    case WaveReader::Encoding::Signed32: return AUDIO_S32LSB;
    case WaveReader::Encoding::Float32:
    case WaveReader::Encoding::Float64: return AUDIO_F32LSB;
    }
    return AUDIO_S16LSB;
}

} // namespace

// Owns everything SDL: the stream, the loaded sounds and the thread they are handled on.
// The program's thread only queues requests, so it never waits for a file or a device.
// Waveforms and the beep are mixed here rather than by the mixer's channels, so that each
// starts at the sample its request calls for; MIDI music is the mixer's own.
class SdlSoundDevice::Mixer final : public classic::mci::Sequencer {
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
        Clock::time_point asked = base::DueMoment::now();
    };
    // A sound handed to the mix: it starts where its request time puts it in the stream. No
    // source silences the slot from that moment.
    struct Placed {
        Clock::time_point asked;
        Slot slot;
        std::shared_ptr<Source> source;
    };
    struct MusicLoad {
        int id;
        std::filesystem::path file;
        Clock::time_point asked;
        Clock::time_point started; // of the load
        std::future<LoadedMusic> result; // set while it loads
    };
    struct HeldWave {
        std::filesystem::path file;
        std::uintmax_t size;
        std::filesystem::file_time_type modified;
        std::shared_ptr<const Samples> samples;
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
                wake_.wait_for(lock, musicLoads_.empty() ? openCheck : musicLoadCheck,
                               [this] { return !requests_.empty(); });
            while (!requests_.empty()) {
                Request request = std::move(requests_.front());
                requests_.pop_front();
                lock.unlock();
                if (request.kind == Request::Quit) {
                    closeStream();
                    Mix_Quit();
                    SDL_TLSCleanup(); // as after a music load
                    return;
                }
                closeIfDead();
                handle(request);
                lock.lock();
            }
            lock.unlock();
            closeIfDead();
            lookAfterStream();
            lock.lock();
        }
    }

    void handle(const Request& request)
    {
        switch (request.kind) {
        case Request::Wave: startWave(request); break;
        case Request::Beep: startBeep(request.asked); break;
        case Request::PlayMusic: startMusic(request); break;
        case Request::CloseMusic:
            if (playingMusic_ == request.musicId && open_) {
                Mix_HaltMusic();
                musicPlaying_ = false;
            }
            if (playingMusic_ == request.musicId)
                playingMusic_ = 0;
            musics_.erase(request.musicId);
            if (loadingMusic(request.musicId))
                closedMusic_.insert(request.musicId);
            break;
        case Request::Quit: break;
        }
    }

    static bool tooLate(Clock::time_point asked)
    {
        return Clock::now() - asked > SoundTimeline::kLatest;
    }

    // A new waveform sound always ends the one before, even when it cannot play itself.
    void startWave(const Request& request)
    {
        std::shared_ptr<Source> source;
        std::error_code ec;
        if (!tooLate(request.asked) && std::filesystem::is_regular_file(request.file, ec)
            && openStream())
            source = loadWave(request.file);
        else if (!request.file.empty() && !std::filesystem::is_regular_file(request.file, ec))
            qCDebug(logSound) << "no sound file" << request.file.c_str();
        if (open_)
            place({request.asked, waveSlot, source});
        if (!source && !(request.flags & classic::SND_NODEFAULT))
            startBeep(request.asked);
    }

    void startBeep(Clock::time_point asked)
    {
        if (tooLate(asked) || !openStream())
            return;
        if (!beep_) {
            const std::string bytes = beepWave();
            beep_ = held(Mix_LoadWAV_RW(
                SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
        }
        if (beep_)
            place({asked, beepSlot, std::make_shared<HeldSource>(beep_)});
    }

    // A device that is already playing goes on; one that has played to its end starts again.
    // The synthesizer's instruments may take seconds to load: that happens beside this thread,
    // so strokes asked for meanwhile still start on time.
    void startMusic(const Request& request)
    {
        if (tooLate(request.asked) || !openStream())
            return;
        const int id = request.musicId;
        if (playingMusic_ == id && musicPlaying_)
            return;
        if (musics_.count(id)) {
            playMusic(id, request.asked);
            return;
        }
        if (loadingMusic(id))
            return;
        musicLoads_.push_back({id, request.file, request.asked, {}, {}});
        loadNextMusic();
    }

    bool loadingMusic(int id) const
    {
        return std::any_of(musicLoads_.begin(), musicLoads_.end(),
                           [id](const MusicLoad& load) { return load.id == id; });
    }

    void loadNextMusic()
    {
        if (musicLoads_.empty() || musicLoads_.front().result.valid())
            return;
        const std::filesystem::path file = musicLoads_.front().file;
        musicLoads_.front().started = Clock::now();
        musicLoads_.front().result = std::async(std::launch::async, [file] {
            Mix_Music* music = Mix_LoadMUS(file.c_str());
            LoadedMusic loaded{Music(music), music ? std::string() : Mix_GetError()};
            // SDL keeps data of its own (its error text) for each thread it did not start
            // until told: each load would leave some behind.
            SDL_TLSCleanup();
            return loaded;
        });
    }

    void takeLoadedMusic(bool wait)
    {
        while (!musicLoads_.empty()) {
            MusicLoad& load = musicLoads_.front();
            if (!wait && load.result.wait_for(0s) != std::future_status::ready)
                return;
            LoadedMusic loaded = load.result.get();
            // The time the synthesizer takes to load its instruments is no stall: the music
            // starts late by that much rather than not at all.
            const MusicLoad done = {
                load.id, load.file, load.asked + (Clock::now() - load.started), {}, {}};
            musicLoads_.pop_front();
            loadNextMusic();
            if (!loaded.music) {
                qCWarning(logSound)
                    << "cannot play" << done.file.c_str() << ":" << loaded.error.c_str();
            } else if (!wait && !closedMusic_.erase(done.id)) {
                musics_[done.id] = std::move(loaded.music);
                playMusic(done.id, done.asked);
            }
        }
        if (wait)
            closedMusic_.clear();
    }

    void playMusic(int id, Clock::time_point asked)
    {
        if (tooLate(asked)) {
            qCWarning(logSound) << "music dropped: it could not start within a second";
            return;
        }
        if (Mix_PlayMusic(musics_[id].get(), 0) == 0) {
            playingMusic_ = id;
            musicPlaying_ = true;
        } else
            qCWarning(logSound) << "cannot play music:" << Mix_GetError();
    }

    // The same file played again, as the strokes of an hour are, is read once.
    std::shared_ptr<Source> loadWave(const std::filesystem::path& file)
    {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        const auto modified = std::filesystem::last_write_time(file, ec);
        if (heldWave_ && heldWave_->file == file && heldWave_->size == size
            && heldWave_->modified == modified)
            return std::make_shared<HeldSource>(heldWave_->samples);
        heldWave_.reset();

        WaveReader reader(file);
        if (reader.ok()) {
            const double decoded = static_cast<double>(reader.frames()) * rate_ / reader.rate()
                * channels_ * 2;
            if (decoded > wholeSoundLimit)
                return streamed(std::move(reader));
        } else if (size > unstreamableFileLimit) {
            qCWarning(logSound) << "not played: too long a sound in an encoding that cannot be"
                                   " read piece by piece:"
                                << file.c_str();
            return nullptr;
        }
        auto samples = held(Mix_LoadWAV(file.c_str()));
        if (!samples) {
            qCWarning(logSound) << "cannot play" << file.c_str() << ":" << Mix_GetError();
            return nullptr;
        }
        heldWave_ = HeldWave{file, size, modified, samples};
        return std::make_shared<HeldSource>(std::move(samples));
    }

    std::shared_ptr<Source> streamed(WaveReader reader)
    {
        SDL_AudioStream* converter = SDL_NewAudioStream(
            sdlFormat(reader.encoding()), static_cast<Uint8>(reader.channels()), reader.rate(),
            AUDIO_S16SYS, static_cast<Uint8>(channels_), rate_);
        if (!converter) {
            qCWarning(logSound) << "cannot convert a long sound:" << SDL_GetError();
            return nullptr;
        }
        auto source = std::make_shared<StreamedSource>(std::move(reader), converter);
        source->fill(streamAheadSamples());
        streams_.push_back(source);
        return source;
    }

    std::size_t streamAheadSamples() const
    {
        return static_cast<std::size_t>(rate_) * channels_
            * std::chrono::duration_cast<std::chrono::seconds>(streamAhead).count();
    }

    // The mixer's chunk is in the stream's format already; its samples are kept and it goes.
    static std::shared_ptr<const Samples> held(Mix_Chunk* chunk)
    {
        if (!chunk)
            return nullptr;
        const auto* data = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        auto samples = std::make_shared<Samples>(data, data + chunk->alen / 2);
        Mix_FreeChunk(chunk);
        return samples;
    }

    void place(Placed sound)
    {
        std::lock_guard lock(mixMutex_);
        handed_.push_back(std::move(sound));
    }

    bool openStream()
    {
        lastSound_ = Clock::now();
        if (open_)
            return true;
        // Ctrl+C and termination belong to the program, not to SDL's event queue.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tintalex");
        SDL_LogSetOutputFunction(logFromSdl, nullptr);
        // The events tell when the stream's device goes away, e.g. the sound server ends.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
            qCWarning(logSound) << "no sound device:" << SDL_GetError();
            return false;
        }
        // The stream is opened in exactly this rate and layout, SDL converting where the
        // device differs, so the mix always knows both.
        if (Mix_OpenAudioDevice(rate_, MIX_DEFAULT_FORMAT, channels_, bufferFrames, nullptr, 0)
            != 0) {
            qCWarning(logSound) << "cannot open the sound stream:" << Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
            return false;
        }
        timeline_.emplace(
            rate_, static_cast<int>(rate_ * std::chrono::duration<double>(leadTime).count()));
        framesMixed_ = 0;
        routeSynthesizerMessages();
        const char* chosenFonts = std::getenv("SDL_SOUNDFONTS");
        if (!chosenFonts || !*chosenFonts) {
            const std::string font = generalMidiSoundFont();
            if (!font.empty())
                Mix_SetSoundFonts(font.c_str());
        }
        Mix_SetPostMix(mixCallback, this);
        Mix_HookMusicFinished(musicFinished);
        open_ = true;
        qCDebug(logSound) << "stream open:" << rate_ << "Hz," << channels_ << "channels";
        return true;
    }

    // A stream whose device went away, e.g. a sound server that ended, takes nothing more;
    // the next sound opens a new one.
    void closeIfDead()
    {
        if (!open_)
            return;
        SDL_Event event;
        bool removed = false;
        while (
            SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_AUDIODEVICEREMOVED, SDL_AUDIODEVICEREMOVED)
            > 0)
            removed = removed || !event.adevice.iscapture;
        if (!removed)
            return;
        qCWarning(logSound) << "the sound stream died; the next sound opens a new one";
        closeStream();
    }

    void lookAfterStream()
    {
        if (!open_)
            return;
        takeLoadedMusic(false);
        std::vector<Clock::duration> delays;
        {
            std::lock_guard lock(mixMutex_);
            delays.swap(startDelays_);
        }
        for (const auto delay : delays)
            qCDebug(logSound) << "a sound starts"
                              << std::chrono::duration<double, std::milli>(delay).count()
                              << "ms after its request";
        if (const int dropped = dropped_.exchange(0))
            qCWarning(logSound) << dropped
                                << "sound(s) dropped: they could not start within a second";
        {
            std::lock_guard lock(mixMutex_);
            retired_.clear();
        }
        std::erase_if(streams_, [this](const std::weak_ptr<StreamedSource>& weak) {
            const auto stream = weak.lock();
            if (stream)
                stream->fill(streamAheadSamples());
            return !stream;
        });
        const auto now = Clock::now();
        if (musicPlaying_ || mixBusy_ || !musicLoads_.empty())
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
        takeLoadedMusic(true);
        Mix_HaltMusic();
        musicPlaying_ = false;
        Mix_HookMusicFinished(nullptr);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
        {
            std::lock_guard lock(mixMutex_);
            handed_.clear();
            retired_.clear();
        }
        pending_.clear();
        for (auto& sound : playing_)
            sound.reset();
        mixBusy_ = false;
        timeline_.reset();
        streams_.clear();
        heldWave_.reset();
        beep_.reset();
        musics_.clear();
        playingMusic_ = 0;
        open_ = false;
        // The synthesizer's instruments take megabytes that the allocator would otherwise
        // keep for the rest of an idle run.
        malloc_trim(0);
        qCDebug(logSound) << "stream closed";
    }

    // The mixer says when music ends, so this thread never asks it: asking takes the lock
    // the mix holds while it renders, and a synthesizer with more notes than it has voices
    // renders nearly all the time, which kept the strokes waiting until they were too late.
    static void musicFinished() { musicPlaying_ = false; }

    static void mixCallback(void* self, Uint8* stream, int length)
    {
        static_cast<Mixer*>(self)->mix(reinterpret_cast<std::int16_t*>(stream),
                                       static_cast<std::size_t>(length) / 2);
    }

    // On SDL's audio thread, for each buffer, after the mixer put the music in it: starts the
    // sounds whose time has come at their own frame, adds what plays, applies the volume.
    void mix(std::int16_t* out, std::size_t samples)
    {
        const auto now = Clock::now();
        const int frames = static_cast<int>(samples) / channels_;
        {
            std::lock_guard lock(mixMutex_);
            std::move(handed_.begin(), handed_.end(), std::back_inserter(pending_));
            handed_.clear();
        }
        mix_.assign(out, out + samples);
        raiseMusic(samples);

        std::array<std::vector<std::pair<int, std::shared_ptr<Source>>>, slotCount> starts;
        for (auto sound = pending_.begin(); sound != pending_.end();) {
            const auto placement = timeline_->place(sound->asked, framesMixed_, frames, now);
            if (placement.kind == SoundTimeline::Placement::Later) {
                ++sound;
                continue;
            }
            if (placement.kind == SoundTimeline::Placement::Start) {
                starts[sound->slot].emplace_back(placement.offset, std::move(sound->source));
                if (logSound().isDebugEnabled()) {
                    std::lock_guard lock(mixMutex_);
                    startDelays_.push_back(placement.delay);
                }
            } else if (sound->slot == waveSlot) {
                ++dropped_;
                starts[waveSlot].emplace_back(0, nullptr); // it still ends the one before
            } else
                ++dropped_;
            sound = pending_.erase(sound);
        }
        for (int slot = 0; slot < slotCount; ++slot) {
            auto& sounds = starts[slot];
            std::stable_sort(sounds.begin(), sounds.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::shared_ptr<Source> current = std::move(playing_[slot]);
            int at = 0;
            const auto playUntil = [&](int end) {
                if (current && end > at
                    && !current->mixInto(mix_.data() + static_cast<std::size_t>(at) * channels_,
                                         static_cast<std::size_t>(end - at) * channels_))
                    retire(std::move(current));
            };
            for (auto& [offset, source] : sounds) {
                playUntil(offset);
                if (current)
                    retire(std::move(current));
                current = std::move(source);
                at = offset;
            }
            playUntil(frames);
            playing_[slot] = std::move(current);
        }
        mixBusy_ = !pending_.empty() || playing_[waveSlot] || playing_[beepSlot];

        const float level = static_cast<float>(volume_) / 100;
        for (std::size_t i = 0; i < samples; ++i)
            out[i] = static_cast<std::int16_t>(
                std::clamp(std::lrint(mix_[i] * level), -32768L, 32767L));
        framesMixed_ += frames;
    }

    // The synthesizer plays a General MIDI melody some 9 dB below the bell recording; music
    // is raised to match, and held under full scale where a loud chord would go over. The
    // buffer is all there before it plays, so the level comes down before a peak, not on it.
    void raiseMusic(std::size_t samples)
    {
        float peak = 0;
        for (std::size_t i = 0; i < samples; ++i)
            peak = std::max(peak, std::abs(mix_[i]));
        const float wanted = peak * musicGain > musicCeiling ? musicCeiling / peak : musicGain;
        // Down within a few milliseconds, up again slowly, so the level does not pump.
        const float step = wanted < musicLevel_
            ? (wanted - musicLevel_) / 128
            : (wanted - musicLevel_) * 0.05f / static_cast<float>(samples);
        float level = musicLevel_;
        for (std::size_t i = 0; i < samples; ++i) {
            if ((step < 0 && level > wanted) || (step > 0 && level < wanted))
                level += step;
            const float sample = mix_[i] * level;
            mix_[i] = std::clamp(sample, -musicCeiling, musicCeiling);
        }
        musicLevel_ = level;
    }

    // Sounds leave the mix without being freed there: the device's thread frees them.
    void retire(std::shared_ptr<Source> source)
    {
        std::lock_guard lock(mixMutex_);
        retired_.push_back(std::move(source));
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> requests_;
    std::atomic<bool> open_ = false;
    std::atomic<int> volume_ = 100;
    std::atomic<int> dropped_ = 0;
    std::atomic<bool> mixBusy_ = false;
    static inline std::atomic<bool> musicPlaying_ = false; // the mixer's hook has no context
    // Between the device's thread and the mix.
    std::mutex mixMutex_;
    std::vector<Placed> handed_;
    std::vector<std::shared_ptr<Source>> retired_;
    std::vector<Clock::duration> startDelays_; // only while the sound log is on
    // Used on the audio thread only, or set while the mix is not running.
    const int rate_ = MIX_DEFAULT_FREQUENCY;
    const int channels_ = MIX_DEFAULT_CHANNELS;
    std::optional<SoundTimeline> timeline_;
    std::int64_t framesMixed_ = 0;
    std::vector<Placed> pending_;
    std::array<std::shared_ptr<Source>, slotCount> playing_;
    std::vector<float> mix_;
    float musicLevel_ = musicGain;
    // Used on the device's thread only.
    Clock::time_point lastSound_;
    std::optional<HeldWave> heldWave_;
    std::shared_ptr<const Samples> beep_;
    std::vector<std::weak_ptr<StreamedSource>> streams_;
    std::map<int, Music> musics_;
    int playingMusic_ = 0;
    std::deque<MusicLoad> musicLoads_;
    std::set<int> closedMusic_; // closed while loading: not played when loaded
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

} // namespace audio
