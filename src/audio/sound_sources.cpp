// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sound_sources.h"

#include "audio/log.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>

namespace audio {

namespace {

using namespace std::chrono_literals;

// A file that would take more than this decoded is read while it plays, a piece at a time.
constexpr std::uintmax_t kWholeSoundLimit = 4u << 20;
// A file that cannot be read piece by piece is played only up to this size: decoding it whole
// may take many times as much.
constexpr std::uintmax_t kUnstreamableFileLimit = 1u << 20;
// How much of a file read while it plays is kept decoded ahead of the mix.
constexpr auto kStreamAhead = 3s;

// Builds the beep as a wave file's bytes rather than raw samples, so held() converts it to the
// stream's rate and layout like any other sound.
std::string beepWave()
{
    constexpr int rate = 44100;
    constexpr double pi = 3.14159265358979323846;
    std::vector<std::int16_t> samples(rate / 4);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The level climbs from 0 over the first 4 ms and falls to nearly 0 over the last 10 ms; a
        // tone cut in or off at full level would click.
        const double attack = std::min(1.0, t / 0.004);
        const double release = std::min(1.0, (0.25 - t) / 0.01);
        // The overtones, at two and three times 880 Hz, fade faster than the tone itself. Together
        // the three reach at most 1.42, so a sample stays within 12000 * 1.42 = 17040 and the cast
        // to 16 bits cannot overflow.
        const double tone = std::sin(2 * pi * 880 * t)
            + 0.3 * std::sin(2 * pi * 1760 * t) * std::exp(-t / 0.03)
            + 0.12 * std::sin(2 * pi * 2640 * t) * std::exp(-t / 0.02);
        samples[i] = static_cast<std::int16_t>(12000 * attack * release * std::exp(-t / 0.08)
                                               * tone);
    }
    return waveFileBytes(samples, rate);
}

// Names the format after widen() has run, not the file's own: 24-bit samples reach the converter
// as 32-bit integers and doubles as floats. The two functions must change together.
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

// A wave file held whole, converted to the stream's rate and layout. SDL's own reader and
// converter need no open device: the stream may not go through SDL at all.
std::shared_ptr<const Samples> held(SDL_RWops* file, int rate, int channels)
{
    SDL_AudioSpec found;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 has SDL close the file whether or not loading succeeds, so callers never close it.
    if (!SDL_LoadWAV_RW(file, 1, &found, &data, &length))
        return nullptr;
    SDL_AudioStream* converter = SDL_NewAudioStream(
        found.format, found.channels, found.freq, AUDIO_S16SYS, static_cast<Uint8>(channels), rate);
    std::shared_ptr<Samples> samples;
    // Without the flush, the tail the converter keeps back for resampling would be missing from
    // the available count. A failure at any step leaves samples null and still reaches both frees
    // below.
    if (converter && SDL_AudioStreamPut(converter, data, static_cast<int>(length)) == 0
        && SDL_AudioStreamFlush(converter) == 0) {
        samples = std::make_shared<Samples>(
            static_cast<std::size_t>(SDL_AudioStreamAvailable(converter)) / 2);
        const int got = SDL_AudioStreamGet(converter, samples->data(),
                                           static_cast<int>(samples->size() * 2));
        // A failed read gives -1, taken as 0: the result is then an empty sound, not a null one.
        samples->resize(static_cast<std::size_t>(std::max(got, 0)) / 2);
    }
    SDL_FreeAudioStream(converter);
    SDL_FreeWAV(data);
    return samples;
}

} // namespace

// A file read while it plays: the device's thread decodes ahead, the mix takes from the front.
class StreamedSource final : public Source {
public:
    // Takes over the converter, which must not be null, and frees it with the source.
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
        // The queue is measured before each piece, so it may end up longer than asked by what one
        // piece decodes to.
        while (!ended_ && waiting() < ahead) {
            if (reader_.read(raw_, piece) == 0) {
                // The converter's tail must be queued before ended_ is set: mixInto() reports the
                // end once it sees ended_ with an empty queue, and the mix would let go of the
                // source with the tail unplayed.
                SDL_AudioStreamFlush(converter_);
                takeConverted();
                ended_ = true;
                break;
            }
            widen();
            if (SDL_AudioStreamPut(converter_, raw_.data(), static_cast<int>(raw_.size())) != 0) {
                qCWarning(logSound) << "cannot convert a long sound:" << SDL_GetError();
                // What is already queued still plays out before the source ends.
                ended_ = true;
                break;
            }
            takeConverted();
        }
    }

    bool mixInto(float* mix, std::size_t samples) override
    {
        std::lock_guard lock(mutex_);
        // When decoding has fallen behind, only what waits is added: with 5000 samples queued and
        // 8820 asked for, the last 3820 stay as they were. The source plays on, since an empty
        // queue ends it only together with ended_.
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
            // The three little-endian bytes go above a zero byte, which multiplies the value by
            // 256 and keeps sign and full scale: 56 34 12 becomes 00 56 34 12, so 0x123456 turns
            // into 0x12345600.
            std::vector<char> wide(raw_.size() / 3 * 4);
            for (std::size_t i = 0, o = 0; i + 3 <= raw_.size(); i += 3, o += 4) {
                wide[o] = 0;
                std::memcpy(&wide[o + 1], &raw_[i], 3);
            }
            raw_.swap(wide);
        } else if (reader_.encoding() == WaveReader::Encoding::Float64) {
            std::vector<char> narrow(raw_.size() / 2);
            // Each 8 bytes become 4, so the double at byte 8 lands at byte 4. Copying bytes avoids
            // reading a double from an unaligned address.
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
            // Locked only once the samples are converted, so the stream's callback waits for the
            // append at most, not for the decoding.
            std::lock_guard lock(mutex_);
            queue_.insert(queue_.end(), converted.begin(), converted.begin() + got / 2);
        }
    }

    WaveReader reader_;
    SDL_AudioStream* converter_;
    std::vector<char> raw_;
    // Guards queue_ alone; the reader, the converter and raw_ are touched only by the decoding
    // side.
    std::mutex mutex_;
    std::deque<std::int16_t> queue_;
    // Atomic because fill() sets it without the lock while mixInto() reads it.
    std::atomic<bool> ended_ = false;
};

SoundSources::~SoundSources() = default;

// The same file played again, as the strokes of an hour are, is read once.
std::shared_ptr<Source> SoundSources::wave(const std::filesystem::path& file)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    const auto modified = std::filesystem::last_write_time(file, ec);
    // Path, size and modification time must all match, so a file replaced under the same name is
    // read again. Each playing gets a HeldSource of its own over the shared samples.
    if (heldWave_ && heldWave_->file == file && heldWave_->size == size
        && heldWave_->modified == modified)
        return std::make_shared<HeldSource>(heldWave_->samples);
    heldWave_.reset();

    WaveReader reader(file);
    if (reader.ok()) {
        // The size in bytes once converted to 16-bit samples. Ten seconds at 22050 Hz are 220500
        // frames; for a 44100 Hz stereo stream they make 220500 * 2 * 2 * 2 = 1764000 bytes, under
        // the limit, so the file is held whole.
        const double decoded = static_cast<double>(reader.frames()) * rate_ / reader.rate()
            * channels_ * 2;
        if (decoded > kWholeSoundLimit)
            return streamed(std::move(reader));
    } else if (size > kUnstreamableFileLimit) {
        qCWarning(logSound) << "not played: too long a sound in an encoding that cannot be"
                               " read piece by piece:"
                            << file.c_str();
        return nullptr;
    }
    // Also reached by a small file that WaveReader cannot take: SDL's reader may still know its
    // encoding.
    auto samples = held(SDL_RWFromFile(file.c_str(), "rb"), rate_, channels_);
    if (!samples) {
        qCWarning(logSound) << "cannot play" << file.c_str() << ":" << SDL_GetError();
        return nullptr;
    }
    // Only a success is kept, so a file that failed is tried afresh next time.
    heldWave_ = HeldWave{file, size, modified, samples};
    return std::make_shared<HeldSource>(std::move(samples));
}

std::shared_ptr<Source> SoundSources::beep()
{
    if (!beep_)
        beep_ = inMemorySamples(beepWave());
    if (!beep_)
        return nullptr;
    return std::make_shared<HeldSource>(beep_);
}

std::shared_ptr<Source> SoundSources::inMemory(const std::string& waveBytes)
{
    auto samples = inMemorySamples(waveBytes);
    if (!samples) {
        qCWarning(logSound) << "cannot play a sound made in memory:" << SDL_GetError();
        return nullptr;
    }
    return std::make_shared<HeldSource>(std::move(samples));
}

void SoundSources::readAhead()
{
    // The list does not keep streams alive: once the mix's source has been freed, lock() gives
    // null and the entry goes. This must be called well within every three seconds, or a playing
    // stream runs out of samples and falls silent for a while.
    std::erase_if(streams_, [this](const std::weak_ptr<StreamedSource>& weak) {
        const auto stream = weak.lock();
        if (stream)
            stream->fill(streamAheadSamples());
        return !stream;
    });
}

void SoundSources::clear()
{
    // Drops weak references only: a stream the mix still holds lives on, but is decoded no
    // further.
    streams_.clear();
    heldWave_.reset();
    beep_.reset();
}

std::shared_ptr<const Samples> SoundSources::inMemorySamples(const std::string& waveBytes) const
{
    // SDL reads the caller's bytes in place, without a copy. held() is done with them before it
    // returns, so even a temporary string will do.
    return held(SDL_RWFromConstMem(waveBytes.data(), static_cast<int>(waveBytes.size())), rate_,
                channels_);
}

std::shared_ptr<Source> SoundSources::streamed(WaveReader reader)
{
    SDL_AudioStream* converter = SDL_NewAudioStream(
        sdlFormat(reader.encoding()), static_cast<Uint8>(reader.channels()), reader.rate(),
        AUDIO_S16SYS, static_cast<Uint8>(channels_), rate_);
    if (!converter) {
        qCWarning(logSound) << "cannot convert a long sound:" << SDL_GetError();
        return nullptr;
    }
    auto source = std::make_shared<StreamedSource>(std::move(reader), converter);
    // Filled before the mix gets it, so the first buffer already finds samples waiting.
    source->fill(streamAheadSamples());
    streams_.push_back(source);
    return source;
}

std::size_t SoundSources::streamAheadSamples() const
{
    // Counts interleaved samples, not frames: 44100 Hz stereo gives 44100 * 2 * 3 = 264600. The
    // cast drops fractions of a second, so a kStreamAhead under one second would give 0 and
    // nothing would be decoded.
    return static_cast<std::size_t>(rate_) * channels_
        * std::chrono::duration_cast<std::chrono::seconds>(kStreamAhead).count();
}

} // namespace audio
