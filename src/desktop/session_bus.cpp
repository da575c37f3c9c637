#include "desktop/session_bus.h"

#include "desktop/log.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <string>

namespace desktop {

namespace {

enum class Attempt { Running, Connected, Failed };

// A bus that has not begun its handshake within this long is taken as one that never will.
constexpr int kHandshakeLimitMs = 2000;

// The bus's socket as the D-Bus library finds it: the first unix path or abstract name of the
// address, or else the runtime folder's bus. None for other transports, which are left to the
// library.
std::optional<sockaddr_un> busSocket()
{
    sockaddr_un socket{};
    socket.sun_family = AF_UNIX;
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) {
        const QByteArray path = qgetenv("XDG_RUNTIME_DIR") + "/bus";
        if (static_cast<std::size_t>(path.size()) >= sizeof socket.sun_path)
            return std::nullopt;
        std::memcpy(socket.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        return socket;
    }
    for (const QByteArray& entry : address.split(';')) {
        if (!entry.startsWith("unix:"))
            continue;
        for (const QByteArray& pair : entry.mid(5).split(',')) {
            const bool abstract = pair.startsWith("abstract=");
            if (!abstract && !pair.startsWith("path="))
                continue;
            const QByteArray name = QByteArray::fromPercentEncoding(
                pair.mid(pair.indexOf('=') + 1));
            const std::size_t at = abstract ? 1 : 0;
            if (name.isEmpty()
                || at + static_cast<std::size_t>(name.size()) >= sizeof socket.sun_path)
                return std::nullopt;
            std::memcpy(socket.sun_path + at, name.constData(),
                        static_cast<std::size_t>(name.size()));
            return socket;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Whether the bus answers the first line of the D-Bus handshake. Not answering at all, the way a
// bus stopped with SIGSTOP or a stand-in that never writes behaves, it would hold the D-Bus
// library's global lock for good in whichever thread connected first. A socket nobody listens
// on counts as answering: the library then fails at once by itself.
bool busAnswers(const sockaddr_un& address)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return true;
    const std::string hello = '\0'
        + ("AUTH EXTERNAL " + QByteArray::number(::getuid()).toHex() + "\r\n").toStdString();
    bool answered = true;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && ::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL)
            == static_cast<ssize_t>(hello.size())) {
        pollfd reply{fd, POLLIN, 0};
        answered = ::poll(&reply, 1, kHandshakeLimitMs) > 0;
    }
    ::close(fd);
    return answered;
}

class BusThread {
public:
    BusThread()
    {
        thread_.setObjectName(QStringLiteral("session bus"));
        jobs_.moveToThread(&thread_);
        thread_.start();
        post([this] { connect(); });
    }

    void post(std::function<void()> job)
    {
        QMetaObject::invokeMethod(&jobs_, std::move(job), Qt::QueuedConnection);
    }

    Attempt attempt() const { return attempt_; }

    bool end(std::chrono::milliseconds limit)
    {
        thread_.quit();
        // A connection attempt still running is held by the bus: no use waiting for it.
        return attempt_ != Attempt::Running
            && thread_.wait(static_cast<unsigned long>(limit.count()));
    }

private:
    void connect()
    {
        if (!sessionBusExpected()) {
            qCDebug(logDesktop) << "the session has no bus";
            attempt_ = Attempt::Failed;
            return;
        }
        if (const auto socket = busSocket(); socket && !busAnswers(*socket)) {
            qCWarning(logDesktop) << "the session bus does not answer: the program goes without it";
            // Where the library has not read the address yet, it (for Qt, the sound library
            // and any other) now fails at once instead of waiting on the bus for good.
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-bus");
            attempt_ = Attempt::Failed;
            return;
        }
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            qCDebug(logDesktop) << "no session bus:" << bus.lastError().message();
        attempt_ = bus.isConnected() ? Attempt::Connected : Attempt::Failed;
    }

    QThread thread_;
    QObject jobs_;
    std::atomic<Attempt> attempt_{Attempt::Running};
};

// Made on first use and never destroyed: its thread may be held for good by a bus that never
// answers, and a thread object must not go while its thread runs.
std::atomic<BusThread*> started{nullptr};

BusThread& busThread()
{
    static auto* const bus = new BusThread;
    started = bus;
    return *bus;
}

} // namespace

bool sessionBusExpected()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + "/bus");
}

void connectSessionBus() { busThread(); }

void onSessionBusThread(std::function<void(const QDBusConnection& bus)> job)
{
    BusThread& bus = busThread();
    bus.post([&bus, job = std::move(job)] {
        job(bus.attempt() == Attempt::Connected ? QDBusConnection::sessionBus()
                                                : QDBusConnection(QStringLiteral("no bus")));
    });
}

void afterSessionBusAttempt(const QObject* context, std::function<void(bool connected)> then)
{
    onSessionBusThread([guard = QPointer<const QObject>(context),
                        then = std::move(then)](const QDBusConnection& bus) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr)
            return;
        // The main thread checks the context: it may go while this waited.
        QMetaObject::invokeMethod(
            app,
            [guard, then, connected = bus.isConnected()] {
                if (guard)
                    then(connected);
            },
            Qt::QueuedConnection);
    });
}

bool endSessionBus(std::chrono::milliseconds limit)
{
    BusThread* bus = started;
    if (bus == nullptr || bus->end(limit))
        return true;
    qCWarning(logDesktop) << "the session bus never answered: ending without waiting for it";
    return false;
}

} // namespace desktop
