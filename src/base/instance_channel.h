// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class QLocalServer;
class QLocalSocket;
class QSocketNotifier;
class QTimer;

namespace base {

// What a later start of the program asks of the instance that runs.
enum class InstanceRequest {
    Stop, // ask the stop question now, as if Ctrl+F11 were held
    Raise, // bring the open windows forward
};

// The running instance's ear for later starts: a local socket at path, in the user's private
// runtime folder beside the instance lock. Only processes of the same user are heard. The
// handler starts what is asked and returns at once, true when it took the request: the asking
// start waits for that word, and says itself what a refusal means. A Raise may carry the
// activation token the later start's launcher gave it (empty when it had none): the desktop
// lets the running instance take the keyboard's focus with it.
class InstanceServer final : public QObject {
public:
    using Handler = std::function<bool(InstanceRequest, const std::string& activationToken)>;
    struct Limits {
        // Well above the fifty starts that may ask at once, far below the descriptors a
        // process has: the oldest unanswered connection makes room for a new one, so idle
        // connections can neither exhaust the descriptors nor shut out a request.
        int peers = 100;
        // A later start writes its line as soon as it is connected and gives up after three
        // seconds; one silent for longer has nothing to say.
        std::chrono::milliseconds silence = std::chrono::seconds(5);
        // What clients may cost the engine's thread, whose ticks this one shares: so many
        // connections are taken in each second, a few hundredths of its time, and the rest
        // wait in the kernel's queue for the next second.
        int perSecond = 2000;
    };
    // Only the instance that holds the lock may listen, so whatever lies at path (a socket
    // file left by one that crashed, an empty folder) is taken over.
    InstanceServer(const std::filesystem::path& path, Handler handler, Limits limits);
    InstanceServer(const std::filesystem::path& path, Handler handler)
        : InstanceServer(path, std::move(handler), Limits{})
    {}
    ~InstanceServer() override;
    bool listening() const;

private:
    void listen();
    // The kernel tells of every name made, removed or moved in the socket's folder, so a
    // socket file removed or replaced is noticed as it happens, without looking for it.
    void watchFolder();
    void folderChanged();
    // Listens again where the socket file is no longer the one listened on.
    void keepListening();
    // Takes waiting connections, as many as this second allows.
    void accept();
    void take(QLocalSocket* peer);
    void read(QLocalSocket* peer);
    void drop(QLocalSocket* peer);
    // Drops the connections silent for longer than they may be.
    void dropSilent();

    std::filesystem::path path_;
    std::unique_ptr<QLocalServer> server_;
    Handler handler_;
    Limits limits_;
    // Connections not answered yet, the oldest first, with the moment each has been silent
    // for too long; one timer stands for the oldest's moment.
    struct Peer {
        QLocalSocket* socket;
        std::chrono::steady_clock::time_point silentAt;
    };
    std::deque<Peer> peers_;
    QTimer* silence_ = nullptr;
    // The second connections are counted in, how many were taken in it, and the timer that
    // takes the waiting ones once it is over.
    std::chrono::steady_clock::time_point second_{};
    int taken_ = 0;
    QTimer* nextSecond_ = nullptr;
    // The socket file listened on, by device and inode.
    std::pair<dev_t, ino_t> socketFile_{};
    bool deaf_ = false;
    // The kernel's watch on the socket's folder; -1 where none could be set.
    int folderWatch_ = -1;
    std::unique_ptr<QSocketNotifier> folderNotifier_;
};

// From a later start: hands request to the instance listening at path and waits for its
// word; false when no instance answered or the one that did could not take it. A Raise
// carries activationToken along when it is one (see isActivationToken), and goes without it
// otherwise.
bool askRunningInstance(const std::filesystem::path& path, InstanceRequest request,
                        const std::string& activationToken = {});

// What the channel takes for an activation token: the desktop's opaque word, which it alone
// reads, so only its length and its characters are checked. Tokens are short words of
// printable ASCII; anything longer than 255 bytes, or with spaces or control characters, is
// not one.
bool isActivationToken(std::string_view text);

} // namespace base
