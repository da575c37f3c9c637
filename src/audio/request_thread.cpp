// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/request_thread.h"

namespace audio {

RequestThread::RequestThread(Handler& handler) : handler_(handler), thread_([this] { run(); }) {}

void RequestThread::post(Request request)
{
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }
    wake_.notify_one();
}

void RequestThread::stop()
{
    // Already joined, as when the destructor runs after an explicit stop().
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, or run() could test the flag, miss the wake and sleep on.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void RequestThread::run()
{
    const auto asked = [this] { return !requests_.empty() || stopping_; };
    std::unique_lock lock(mutex_);
    while (true) {
        // The predicate is tested before sleeping, so a request posted during lookAfter() is
        // handled without a wait.
        if (const auto look = handler_.nextLook())
            wake_.wait_for(lock, *look, asked);
        else
            wake_.wait(lock, asked);
        while (!requests_.empty()) {
            const Request request = std::move(requests_.front());
            requests_.pop_front();
            // Released so post() need not wait while a request is handled; the loop then takes
            // what was added.
            lock.unlock();
            handler_.handle(request);
            lock.lock();
        }
        // Tested with the queue empty and the lock held, so earlier requests come before finish().
        if (stopping_) {
            lock.unlock();
            handler_.finish();
            return;
        }
        lock.unlock();
        handler_.lookAfter();
        lock.lock();
    }
}

} // namespace audio
