// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/instance_channel.h"

#include "base/log.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

namespace {

// Passes one line from a later start to the running instance over a local socket, and one line
// back. accept() feeds take(), which queues the connection in peers_ until read() has a whole
// line, calls the handler and answers. Every queued connection gets the same time allowance, so
// the front of peers_ is the first to run out. Beside this, folder events lead through
// folderChanged() to keepListening(), which listens again when the socket file is lost. The server
// works from signals, while askRunningInstance() blocks its caller.
constexpr int kWaitMs = 3000;
constexpr std::size_t kLongestToken = 255;
// sizeof counts the terminating NUL, so it gives 6 here; in the sum below that byte stands for the
// space: 6 + 255 + 1 = 262.
constexpr char kRaise[] = "raise";
// "raise", a space and the longest token, and the end of the line.
constexpr qint64 kLongestLine = sizeof kRaise + kLongestToken + 1;
// The running instance's word on a request.
constexpr char kTaken[] = "ok\n";
constexpr char kRefused[] = "no\n";

// A token that fails the check is left out and the request goes as a bare "raise", so no space or
// newline from outside can break up the line.
QByteArray lineOf(InstanceRequest request, const std::string& activationToken)
{
    if (request == InstanceRequest::Stop)
        return QByteArrayLiteral("stop\n");
    QByteArray line(kRaise);
    if (isActivationToken(activationToken))
        line += ' ' + QByteArray::fromStdString(activationToken);
    return line + '\n';
}

// The request a line asks for, with the token it carries; nothing for any other line.
std::optional<std::pair<InstanceRequest, std::string>> requestOf(const QByteArray& line)
{
    if (line == "stop\n")
        return std::pair(InstanceRequest::Stop, std::string());
    if (!line.startsWith(kRaise) || !line.endsWith('\n'))
        return std::nullopt;
    // Five characters and the newline come off: "raise abc\n" leaves " abc", and "raise\n" leaves
    // nothing.
    const QByteArray rest = line.mid(sizeof kRaise - 1).chopped(1);
    if (rest.isEmpty())
        return std::pair(InstanceRequest::Raise, std::string());
    // Refuses "raisex\n" for want of the space, and "raise \n" because an empty token is none.
    if (!rest.startsWith(' ') || !isActivationToken(rest.mid(1).toStdString()))
        return std::nullopt;
    return std::pair(InstanceRequest::Raise, rest.mid(1).toStdString());
}

// Asks the kernel who is at the other end, not the peer itself. A failed query counts as another
// user.
bool sameUser(const QLocalSocket& peer)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    const auto fd = static_cast<int>(peer.socketDescriptor());
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
        && credentials.uid == ::geteuid();
}

} // namespace

InstanceServer::InstanceServer(const std::filesystem::path& path, Handler handler, Limits limits)
    : path_(path)
    , server_(std::make_unique<QLocalServer>())
    , handler_(std::move(handler))
    , limits_(limits)
{
    // Has to come before listen(), which creates the socket file with these rights.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, &InstanceServer::accept);
    silence_ = new QTimer(this);
    silence_->setSingleShot(true);
    connect(silence_, &QTimer::timeout, this, &InstanceServer::dropSilent);
    nextSecond_ = new QTimer(this);
    nextSecond_->setSingleShot(true);
    connect(nextSecond_, &QTimer::timeout, this, &InstanceServer::accept);
    listen();
    watchFolder();
}

InstanceServer::~InstanceServer()
{
    // The server deletes the connections it still holds, and each says it was disconnected:
    // none may reach back into this object, whose members are going.
    for (const Peer& peer : peers_)
        peer.socket->disconnect(this);
    // Goes while the other members still exist. The notifier follows before its descriptor is
    // closed, so it never watches a closed one.
    server_.reset();
    folderNotifier_.reset();
    if (folderWatch_ >= 0)
        ::close(folderWatch_);
}

bool InstanceServer::listening() const { return server_->isListening(); }

void InstanceServer::listen()
{
    // A server that is already listening refuses to listen again.
    server_->close();
    std::error_code error;
    // remove() takes a file or an empty folder; anything more is not ours to delete.
    std::filesystem::remove(path_, error);
    const QString name = QString::fromStdString(path_.string());
    struct stat info {};
    if (!server_->listen(name) || ::lstat(path_.c_str(), &info) != 0) {
        // Tried again whenever the name changes; said once.
        if (!deaf_)
            qCWarning(logProcess) << "cannot listen for later starts at" << name << ":"
                                  << server_->errorString()
                                  << QString::fromStdString(error.message());
        deaf_ = true;
        server_->close();
        return;
    }
    deaf_ = false;
    // Remembered by identity, since a replacement would have the same name. keepListening()
    // compares against this.
    socketFile_ = {info.st_dev, info.st_ino};
}

void InstanceServer::watchFolder()
{
    // Non-blocking, because folderChanged() reads until nothing is left.
    folderWatch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (folderWatch_ < 0
        || ::inotify_add_watch(folderWatch_, path_.parent_path().c_str(),
                               IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF
                                   | IN_MOVE_SELF | IN_ONLYDIR)
            < 0) {
        qCWarning(logProcess,
                  "cannot watch %s: a socket for later starts removed or replaced "
                  "there will not be noticed: %s",
                  path_.parent_path().c_str(), std::strerror(errno));
        return;
    }
    folderNotifier_ = std::make_unique<QSocketNotifier>(folderWatch_, QSocketNotifier::Read);
    connect(folderNotifier_.get(), &QSocketNotifier::activated, this,
            &InstanceServer::folderChanged);
}

// Empties the whole queue before acting, so a burst of events leads to one check of the socket
// file.
void InstanceServer::folderChanged()
{
    const std::string name = path_.filename().string();
    bool ours = false;
    alignas(inotify_event) char events[4096];
    ssize_t length = 0;
    while ((length = ::read(folderWatch_, events, sizeof events)) > 0)
        for (const char* at = events; at < events + length;) {
            // Each event is a header followed by len bytes of name padded with NULs. Comparing as
            // a C string stops at the first NUL; the step to the next event must count the padding
            // too.
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // The folder itself moved or went, or events were lost: the name may be anything.
            ours = ours || (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_Q_OVERFLOW)) != 0
                || (event->len > 0 && name == event->name);
            at += sizeof(inotify_event) + event->len;
        }
    if (ours)
        keepListening();
}

// Listening again changes the folder and so brings events of its own. They end here, because the
// file then found is the one just recorded; without this check each listen() would set off the
// next.
void InstanceServer::keepListening()
{
    struct stat info {};
    if (server_->isListening() && ::lstat(path_.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)
        && std::pair(info.st_dev, info.st_ino) == socketFile_)
        return;
    if (server_->isListening())
        qCWarning(logProcess) << "the socket for later starts was removed or replaced: listening"
                                 " again";
    listen();
}

// Runs for new connections and again from nextSecond_; both share the count in taken_. Connections
// that take() refuses count as well.
void InstanceServer::accept()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - second_ >= std::chrono::seconds(1)) {
        second_ = now;
        taken_ = 0;
    }
    for (; taken_ < limits_.perSecond; ++taken_) {
        QLocalSocket* peer = server_->nextPendingConnection();
        if (!peer)
            return;
        take(peer);
    }
    // The server holds a few more and then leaves the rest to the kernel, whose queue makes
    // new ones wait once it is full.
    if (!nextSecond_->isActive()) {
        qCDebug(logProcess) << "too many connections this second: the rest wait";
        // Rounded up so that the second is over when the timer fires: 599.7 ms left becomes 600.
        // Should it fire early, the loop takes none and the timer is started again for the
        // remainder.
        nextSecond_->start(
            std::chrono::ceil<std::chrono::milliseconds>(second_ + std::chrono::seconds(1) - now));
    }
}

void InstanceServer::take(QLocalSocket* peer)
{
    if (!sameUser(*peer)) {
        qCWarning(logProcess) << "request from another user refused";
        peer->abort();
        peer->deleteLater();
        return;
    }
    if (static_cast<int>(peers_.size()) >= limits_.peers) {
        qCDebug(logProcess) << "too many connections: the oldest is dropped";
        drop(peers_.front().socket);
    }
    // The moment is fixed on arrival and bytes do not move it, so a client that sends half a line
    // and stops is dropped too.
    peers_.push_back({peer, std::chrono::steady_clock::now() + limits_.silence});
    if (!silence_->isActive())
        silence_->start(limits_.silence);
    connect(peer, &QLocalSocket::disconnected, this, [this, peer] { drop(peer); });
    connect(peer, &QLocalSocket::readyRead, this, [this, peer] { read(peer); });
    // The line may have arrived before readyRead was connected, and no signal would tell of it.
    // Deletion is deferred, so peer can still be asked for its state even if read() has finished
    // with it.
    read(peer);
    // One that closed while it waited told so before it was listened to: it goes now.
    if (peer->state() != QLocalSocket::ConnectedState)
        drop(peer);
}

void InstanceServer::dropSilent()
{
    const auto now = std::chrono::steady_clock::now();
    while (!peers_.empty() && peers_.front().silentAt <= now)
        drop(peers_.front().socket);
    // The timer may have been set for a connection answered since; then nothing is due and it is
    // set for the present front. With none left it rests until take() starts it.
    if (!peers_.empty())
        silence_->start(
            std::chrono::ceil<std::chrono::milliseconds>(peers_.front().silentAt - now));
}

// Does nothing for a connection no longer in peers_, so take() may call it after read() has
// answered or dropped the same one.
void InstanceServer::drop(QLocalSocket* peer)
{
    const auto at = std::find_if(peers_.begin(), peers_.end(),
                                 [peer](const Peer& p) { return p.socket == peer; });
    if (at == peers_.end())
        return;
    peers_.erase(at);
    // Before abort(), whose disconnected signal would otherwise call back into drop().
    peer->disconnect(this);
    peer->abort();
    peer->deleteLater();
}

void InstanceServer::read(QLocalSocket* peer)
{
    // An unfinished line waits for more bytes, unless it is already longer than a valid one can
    // be.
    if (!peer->canReadLine()) {
        if (peer->bytesAvailable() > kLongestLine)
            drop(peer);
        return;
    }
    // A line cut off at this length lacks its newline, and requestOf() refuses it.
    const QByteArray line = peer->readLine(kLongestLine + 1);
    const auto request = requestOf(line);
    if (!request) {
        qCWarning(logProcess) << "unknown request" << line.left(16);
        drop(peer);
        return;
    }
    // The token stays out of the log: it is the desktop's leave to take the focus.
    qCDebug(logProcess) << "request from a later start:" << line.left(line.indexOf(' ')).trimmed()
                        << (request->second.empty() ? "" : "with an activation token");
    // Answered: no longer counted, and left to close once the word has gone out.
    peers_.erase(std::find_if(peers_.begin(), peers_.end(),
                              [peer](const Peer& p) { return p.socket == peer; }));
    peer->disconnect(this);
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    const bool taken = handler_(request->first, request->second);
    peer->write(taken ? kTaken : kRefused);
    peer->flush();
    // Closes only after pending bytes are written, where abort() would discard the answer.
    peer->disconnectFromServer();
}

// The limit of 3000 ms holds for each wait, not for the whole call. A server that drops the
// connection unanswered ends the wait with false.
bool askRunningInstance(const std::filesystem::path& path, InstanceRequest request,
                        const std::string& activationToken)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path.string()));
    if (!socket.waitForConnected(kWaitMs))
        return false;
    socket.write(lineOf(request, activationToken));
    if (!socket.waitForBytesWritten(kWaitMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(kWaitMs))
            return false;
    return socket.readLine() == kTaken;
}

bool isActivationToken(std::string_view text)
{
    // Bytes of 128 and above fail whether char is signed or not: they are either negative or
    // greater than '~'.
    return !text.empty() && text.size() <= kLongestToken
        && std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c <= '~'; });
}

} // namespace base
