// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/stop_keys.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace desktop {

// One entry of the portal's shortcut lists, a(sa{sv}) on the bus.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcuts = QList<PortalShortcut>;
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// The stop shortcut through the desktop portal's global shortcuts (Wayland desktops that have
// it: KDE Plasma, recent GNOME, Hyprland). It opens a session with "stop" and Ctrl+F11 as the
// wished-for keys (the desktop may let the user choose others) and asks the desktop to bind
// them only when the session does not list the shortcut yet: binding asks the person (KDE opens
// its shortcut settings and takes the focus), which a clock started at log-on must not do on
// every start. It then holds the keys down between the shortcut's activation and
// deactivation. An activation is reported as a press
// at once, since some desktops deactivate at once and a tap would slip between two ticks.
// With no portal, or one without global shortcuts, it stays quiet: /STOP still works.
class PortalStopKeys final : public QObject, public KeySource {
    Q_OBJECT
public:
    enum class Step { CreatingSession, Listing, Binding, Ready, Failed };

    // portal is the portal's unique name on bus (portalOnBus): signals are taken from it
    // alone. They are listened for from any sender and sorted here, since listening to a
    // sender by name has Qt ask the bus for its owner and wait for the answer, holding the
    // caller's thread when the bus is stopped.
    PortalStopKeys(StopKeys& keys, QDBusConnection bus, QString portal);
    ~PortalStopKeys() override;

    bool down(int virtualKey) override;
    Step step() const { return step_; }
    QString session() const { return session_; }
    // The shortcut list sent with the session's creation and, where it is not bound, with the
    // binding.
    static PortalShortcuts shortcuts();

private slots:
    // Response carries (u response, a{sv} results).
    void onResponse(const QDBusMessage& answer);
    // Activated and Deactivated carry (o session, s shortcut, t timestamp, a{sv} options).
    void onActivated(const QDBusMessage& signal);
    void onDeactivated(const QDBusMessage& signal);

private:
    // Calls method with args plus an options map carrying a fresh request token, after
    // listening for that request's answer.
    void request(const QString& method, QList<QVariant> args, QVariantMap options);
    void fail(const QString& why);
    bool fromPortal(const QDBusMessage& signal) const;
    bool isOurs(const QDBusMessage& signal) const;
    void sessionCreated(const QVariantMap& results);
    void listed(const QVariantMap& results);

    StopKeys& keys_;
    QDBusConnection bus_;
    QString portal_;
    Step step_ = Step::CreatingSession;
    QString session_;
    QString requestPath_;
    int requests_ = 0;
    bool held_ = false;
};

// The portal's unique name on bus, the bus starting it where it is not running yet; empty
// where there is none. It waits on the bus: for the bus's own thread.
QString portalOnBus(const QDBusConnection& bus);

} // namespace desktop

Q_DECLARE_METATYPE(desktop::PortalShortcut)
