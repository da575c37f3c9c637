// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/panel_watch.h"

#include "desktop/log.h"
#include "desktop/session_bus.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPointer>

#include <X11/Xlib.h>

#include <string>
#include <utility>

namespace desktop {

namespace {

constexpr char kWatcher[] = "org.kde.StatusNotifierWatcher";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";

// A system tray (the XEmbed kind) on the program's X display, where Qt falls back to it.
bool x11SystemTray()
{
    // The X selection exists only where Qt itself talks to X; on any other platform the answer is
    // no, and the watcher is asked instead.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ::Display* display = x11 ? x11->display() : nullptr;
    if (display == nullptr)
        return false;
    // By the tray protocol a running tray owns one selection per screen, named with the screen's
    // number: on screen 0 it is _NET_SYSTEM_TRAY_S0. No owner means no tray.
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
}

// On the bus's thread: asks the watcher whether a host has registered, now, whenever a
// watcher takes the name and whenever it says a host came; gone once it has said yes.
class HostWatch final : public QObject {
    Q_OBJECT
public:
    HostWatch(const QDBusConnection& bus, std::function<void()> found)
        : bus_(bus), found_(std::move(found))
    {
        auto* names = new QDBusServiceWatcher(kWatcher, bus_,
                                              QDBusServiceWatcher::WatchForRegistration, this);
        // Both subscriptions come before the first question, so a host that registers in between
        // still brings another ask().
        connect(names, &QDBusServiceWatcher::serviceRegistered, this, &HostWatch::ask);
        bus_.connect(kWatcher, kWatcherPath, kWatcher, "StatusNotifierHostRegistered", this,
                     SLOT(ask()));
        ask();
    }

private slots:
    // Several questions may be under way at once, since each signal starts one without waiting for
    // the last.
    void ask()
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kWatcher, kWatcherPath, "org.freedesktop.DBus.Properties", "Get");
        call << QString(kWatcher) << QString("IsStatusNotifierHostRegistered");
        auto* reply = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
        connect(reply, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* done) {
                    done->deleteLater();
                    const QDBusPendingReply<QDBusVariant> answer = *done;
                    // An error, such as no watcher on the bus, counts as "not yet": the
                    // subscriptions stay and a later signal asks again. An emptied found_ means
                    // that an earlier answer was yes.
                    if (answer.isError() || !answer.value().variant().toBool() || !found_)
                        return;
                    qCDebug(logDesktop) << "a panel that takes icons is there";
                    // Emptied before it is called, so a second yes already on its way cannot run
                    // it twice. The object goes by deleteLater() because this code runs inside a
                    // signal of its own child.
                    std::exchange(found_, nullptr)();
                    deleteLater();
                });
    }

private:
    QDBusConnection bus_;
    std::function<void()> found_;
};

} // namespace

// With an X11 tray found() runs before this returns, in the caller's thread; otherwise it comes
// later through the main thread's event loop.
void whenAPanelTakesIcons(const QObject* context, std::function<void()> found)
{
    if (x11SystemTray()) {
        found();
        return;
    }
    onSessionBusThread([guard = QPointer<const QObject>(context),
                        found = std::move(found)](const QDBusConnection& bus) {
        if (!bus.isConnected())
            return;
        qCDebug(logDesktop) << "looking for a panel that takes icons, now or later";
        // It has no parent and deletes itself after the first yes. Being made inside this job, it
        // belongs to the bus's thread, where its replies arrive.
        new HostWatch(bus, [guard, found] {
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app,
                    [guard, found] {
                        // Tested here, in the main thread, because the context may go while the
                        // call is queued.
                        if (guard)
                            found();
                    },
                    Qt::QueuedConnection);
        });
    });
}

} // namespace desktop

#include "panel_watch.moc"
