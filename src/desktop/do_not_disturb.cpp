#include "desktop/do_not_disturb.h"

#include "desktop/gnome_banners.h"
#include "desktop/log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QString>

namespace desktop {

namespace {

// Long enough for a busy desktop, short enough that a hung service does not hold up the
// chime noticeably.
constexpr int kReplyTimeoutMs = 250;

// Without an address and without the runtime folder's bus, the D-Bus library would try to
// launch a bus of its own; a session without one simply has no Do Not Disturb.
bool sessionBusExpected()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + "/bus");
}

bool notificationsInhibited()
{
    if (!sessionBusExpected())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCDebug(logDesktop) << "Do Not Disturb: no session bus";
        return false;
    }
    QDBusMessage get = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                      "/org/freedesktop/Notifications",
                                                      "org.freedesktop.DBus.Properties", "Get");
    get << QString("org.freedesktop.Notifications") << QString("Inhibited");
    // A notification daemon is never started only to be asked this.
    get.setAutoStartService(false);
    // Block, not BlockWithGui: no other event of the program runs inside a chime's tick.
    const QDBusMessage reply = bus.call(get, QDBus::Block, kReplyTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCDebug(logDesktop) << "Do Not Disturb: no Inhibited property:" << reply.errorName();
        return false;
    }
    const QVariant value = reply.arguments().value(0).value<QDBusVariant>().variant();
    if (value.typeId() != QMetaType::Bool) {
        qCWarning(logDesktop) << "Do Not Disturb: Inhibited is not a truth value:" << value;
        return false;
    }
    return value.toBool();
}

} // namespace

bool DesktopDoNotDisturb::active()
{
    if (notificationsInhibited()) {
        qCDebug(logDesktop) << "Do Not Disturb: notifications inhibited";
        return true;
    }
    if (OnGnomeDesktop() && GnomeBannersOff()) {
        qCDebug(logDesktop) << "Do Not Disturb: GNOME banners off";
        return true;
    }
    return false;
}

} // namespace desktop
