// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classic/sound_device.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace audio {

// What the program asks of the sound device, and the moment it is to be heard.
struct Request {
    using Clock = std::chrono::steady_clock;
    enum Kind { Wave, Beep, PlayMusic, CloseMusic, Speak } kind;
    std::filesystem::path file = {};
    unsigned flags = 0;
    int musicId = 0;
    Clock::time_point moment = {};
    std::string words = {};
    classic::Voice voice = classic::Voice::English;
};

// The sound device's own thread: the program only queues requests here, so it never waits
// for a file or a device. Requests are handled in the order they came.
class RequestThread {
public:
    using Clock = Request::Clock;

    class Handler {
    public:
        virtual ~Handler() = default;
        virtual void handle(const Request& request) = 0;
        // After the requests that came together, and whenever a look is due.
        virtual void lookAfter() = 0;
        // How long the thread may wait for a request before it looks after things again;
        // nothing: it sleeps until asked, and never polls.
        virtual std::optional<Clock::duration> nextLook() const = 0;
        // On the thread, once every request is handled and the thread is asked to end.
        virtual void finish() = 0;
    };

    // Starts the thread: the handler must be ready for it.
    explicit RequestThread(Handler& handler);
    ~RequestThread() { stop(); }
    RequestThread(const RequestThread&) = delete;
    RequestThread& operator=(const RequestThread&) = delete;

    void post(Request request);
    // Handles what is queued, finishes and ends the thread; the handler is not called after.
    void stop();

private:
    void run();

    Handler& handler_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> requests_;
    bool stopping_ = false;
    std::thread thread_; // last, so it starts once everything above is ready
};

} // namespace audio
