// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/music.h"

#include "audio/log.h"
#include "audio/sound_timeline.h"

#include <algorithm>
#include <utility>

namespace audio {

using namespace std::chrono_literals;

namespace {

// The mixer starts music with the next buffer it makes, within a buffer (100 ms), heard after
// what the server holds (about 70 ms): some 120 ms after it is started, on the average.
constexpr auto kStartToSound = 120ms;

} // namespace

void MusicPlayer::play(int id, const std::filesystem::path& file, Clock::time_point moment)
{
    if ((playingId_ == id && playing_) || (waiting_ && waiting_->id == id))
        return;
    if (musics_.count(id)) {
        start(id, moment);
        return;
    }
    if (loadingMusic(id))
        return;
    loads_.push_back({id, file, moment, {}, {}});
    loadNext();
}

void MusicPlayer::startLoaded()
{
    takeLoaded(false);
    startIfDue();
}

void MusicPlayer::startIfDue()
{
    if (waiting_ && Clock::now() >= waiting_->startAt) {
        const int id = std::exchange(waiting_, std::nullopt)->id;
        if (Mix_PlayMusic(musics_[id].get(), 0) == 0) {
            playingId_ = id;
            playing_ = true;
        } else
            qCWarning(logSound) << "cannot play music:" << Mix_GetError();
    }
}

void MusicPlayer::close(int id)
{
    if (waiting_ && waiting_->id == id)
        waiting_.reset();
    if (playingId_ == id) { // only ever so with the stream open
        Mix_HaltMusic();
        playing_ = false;
        playingId_ = 0;
    }
    musics_.erase(id);
    if (loadingMusic(id))
        closedWhileLoading_.insert(id);
}

void MusicPlayer::listen() { Mix_HookMusicFinished(finished); }

void MusicPlayer::halt()
{
    takeLoaded(true);
    waiting_.reset();
    Mix_HaltMusic();
    playing_ = false;
    Mix_HookMusicFinished(nullptr);
}

void MusicPlayer::forget()
{
    musics_.clear();
    playingId_ = 0;
}

bool MusicPlayer::loadingMusic(int id) const
{
    return std::any_of(loads_.begin(), loads_.end(),
                       [id](const Load& load) { return load.id == id; });
}

void MusicPlayer::loadNext()
{
    if (loads_.empty() || loads_.front().result.valid())
        return;
    const std::filesystem::path file = loads_.front().file;
    loads_.front().started = Clock::now();
    loads_.front().result = std::async(std::launch::async, [file] {
        Mix_Music* music = Mix_LoadMUS(file.c_str());
        Loaded loaded{Music(music), music ? std::string() : Mix_GetError()};
        // SDL keeps data of its own (its error text) for each thread it did not start
        // until told: each load would leave some behind.
        SDL_TLSCleanup();
        return loaded;
    });
}

void MusicPlayer::takeLoaded(bool wait)
{
    while (!loads_.empty()) {
        Load& load = loads_.front();
        if (!wait && load.result.wait_for(0s) != std::future_status::ready)
            return;
        Loaded loaded = load.result.get();
        // The time the synthesizer takes to load its instruments is no stall: the music
        // starts late by that much rather than not at all.
        const Load done = {load.id, load.file, load.moment + (Clock::now() - load.started), {}, {}};
        loads_.pop_front();
        loadNext();
        if (!loaded.music) {
            qCWarning(logSound) << "cannot play" << done.file.c_str() << ":"
                                << loaded.error.c_str();
        } else if (!wait && !closedWhileLoading_.erase(done.id)) {
            musics_[done.id] = std::move(loaded.music);
            start(done.id, done.moment);
        }
    }
    if (wait)
        closedWhileLoading_.clear();
}

void MusicPlayer::start(int id, Clock::time_point moment)
{
    if (Clock::now() - moment > SoundTimeline::kLatest) {
        qCWarning(logSound) << "music dropped: it could not start within a second";
        return;
    }
    waiting_ = Waiting{id, moment - kStartToSound};
    startIfDue();
}

// The mixer says when music ends, so the device's thread never asks it: asking takes the lock
// the mix holds while it renders, and a synthesizer with more notes than it has voices renders
// nearly all the time, which kept the strokes waiting until they were too late.
void MusicPlayer::finished() { playing_ = false; }

} // namespace audio
