// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace audio {

// MIDI music, the mixer's own, one file an MCI device. The synthesizer's instruments may take
// seconds to load: that happens beside the device's thread, so strokes asked for meanwhile
// still start on time. Used on the device's thread, while the stream is open.
class MusicPlayer {
public:
    using Clock = std::chrono::steady_clock;

    MusicPlayer() = default;
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // A device that is already playing goes on; one that has played to its end starts again.
    // It starts so as to be heard at `moment`, give or take half a buffer.
    void play(int id, const std::filesystem::path& file, Clock::time_point moment);
    // Stops the device if it plays and forgets it.
    void close(int id);
    // Starts the music whose loading ended, and the music whose moment came.
    void startLoaded();
    bool loading() const { return !loads_.empty(); }
    // Whether music waits for its moment.
    bool waiting() const { return waiting_.has_value(); }
    bool playing() const { return playing_; }

    // With the stream: the mixer tells from then on when music ends.
    void listen();
    // Before the stream closes: the music stops, and loads end without playing.
    void halt();
    // After it closed: the loaded music belongs to it and goes; an open device keeps its file
    // and loads it again when it next plays.
    void forget();

private:
    struct Deleter {
        void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
    };
    using Music = std::unique_ptr<Mix_Music, Deleter>;
    struct Loaded {
        Music music;
        std::string error;
    };
    struct Load {
        int id;
        std::filesystem::path file;
        Clock::time_point moment;
        Clock::time_point started; // of the load
        std::future<Loaded> result; // set while it loads
    };

    bool loadingMusic(int id) const;
    void loadNext();
    void takeLoaded(bool wait);
    // Starts the music to be heard at `moment`, now or once its time comes (startIfDue).
    void start(int id, Clock::time_point moment);
    void startIfDue();
    struct Waiting {
        int id;
        Clock::time_point startAt;
    };
    static void finished();

    std::map<int, Music> musics_;
    int playingId_ = 0;
    std::deque<Load> loads_;
    std::set<int> closedWhileLoading_; // not played when loaded
    std::optional<Waiting> waiting_;
    // The mixer's hook that tells when music ends has no context to pass: one flag for the
    // process, as the mixer plays one music at a time.
    static inline std::atomic<bool> playing_ = false;
};

} // namespace audio
