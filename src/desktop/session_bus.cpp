// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/session_bus.h"

#include "desktop/log.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <dbus/dbus.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace desktop {

namespace {

enum class Attempt { Running, Connected, Failed };

// A bus that has not begun its handshake within this long is taken as one that never will.
constexpr int kHandshakeLimitMs = 2000;

// An address every D-Bus library fails on at once.
constexpr char kNoBus[] = "unix:path=/dev/null/no-bus";

// The address the D-Bus library connects to for the session bus: the environment's, or else the
// runtime folder's bus.
QByteArray sessionBusAddress()
{
    const QByteArray given = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    return given.isEmpty() ? "unix:path=" + qgetenv("XDG_RUNTIME_DIR") + "/bus" : given;
}

// Whether the bus takes a client through its whole handshake, greeting answered, in time. One
// that never answers, or stops before it has (SIGSTOP), would hold whoever connects for good:
// the D-Bus library's global lock in whichever thread connected first, and Qt's one thread for
// all its connections. The check itself waits on a thread of its own, which such a bus keeps.
// A bus that refuses at once counts as answering: the libraries then fail at once by themselves.
bool busAnswers(const QByteArray& address)
{
    struct Check {
        std::mutex mutex;
        std::condition_variable done;
        bool ended = false;
    };
    auto check = std::make_shared<Check>();
    std::thread([check, address] {
        DBusError error;
        dbus_error_init(&error);
        if (DBusConnection* connection = dbus_connection_open_private(address.constData(),
                                                                      &error)) {
            dbus_bus_register(connection, &error);
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
        }
        dbus_error_free(&error);
        const std::lock_guard lock(check->mutex);
        check->ended = true;
        check->done.notify_all();
    }).detach();
    std::unique_lock lock(check->mutex);
    return check->done.wait_for(lock, std::chrono::milliseconds(kHandshakeLimitMs),
                                [&check] { return check->ended; });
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

void checkSessionBus()
{
    // The library reads the session bus's address once a process, for an attempt that failed too.
    dbus_shutdown();
    if (sessionBusExpected() && !busAnswers(sessionBusAddress())) {
        qCWarning(logDesktop) << "the session bus does not answer: the program goes without it";
        qputenv("DBUS_SESSION_BUS_ADDRESS", kNoBus);
    }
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

void askOnSessionBusThread(const QObject* context,
                           std::function<QString(const QDBusConnection& bus)> ask,
                           std::function<void(const QString& answer)> then)
{
    onSessionBusThread([guard = QPointer<const QObject>(context), ask = std::move(ask),
                        then = std::move(then)](const QDBusConnection& bus) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr)
            return;
        // The main thread checks the context: it may go while this waited.
        QMetaObject::invokeMethod(
            app,
            [guard, then, answer = ask(bus)] {
                if (guard)
                    then(answer);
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
