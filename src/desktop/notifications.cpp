#include "desktop/notifications.h"

#include "desktop/log.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace desktop {

namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
// Critical: shown over full-screen windows and kept until the person dismisses it, as the
// box is.
constexpr uchar kCriticalUrgency = 2;

} // namespace

void notifyDesktop(const std::string& appName, const std::string& summary, const std::string& body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCDebug(logDesktop) << "no session bus, so no desktop notification:"
                            << bus.lastError().message();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, "Notify");
    // Services that understand markup would read "<" and "&" in a name as markup.
    const QString plainBody = QString::fromUtf8(body).toHtmlEscaped();
    call << QString::fromUtf8(appName) << 0u << QString() << QString::fromUtf8(summary) << plainBody
         << QStringList() << QVariantMap{{"urgency", QVariant::fromValue(kCriticalUrgency)}} << -1;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, watcher, [](QDBusPendingCallWatcher* done) {
            const QDBusPendingReply<uint> reply = *done;
            if (reply.isError()) {
                const QDBusError error = reply.error();
                if (error.type() == QDBusError::ServiceUnknown)
                    qCDebug(logDesktop) << "no desktop notification service";
                else
                    qCWarning(logDesktop)
                        << "desktop notification refused:" << error.name() << error.message();
            }
            done->deleteLater();
        });
}

} // namespace desktop
