#include "desktop/notifications.h"

#include "desktop/log.h"
#include "desktop/session_bus.h"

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
    // Services that understand markup would read "<" and "&" in a name as markup.
    QList<QVariant> arguments{QString::fromUtf8(appName),
                              0u,
                              QString(),
                              QString::fromUtf8(summary),
                              QString::fromUtf8(body).toHtmlEscaped(),
                              QStringList(),
                              QVariantMap{{"urgency", QVariant::fromValue(kCriticalUrgency)}},
                              -1};
    onSessionBusThread([arguments = std::move(arguments)](const QDBusConnection& bus) {
        if (!bus.isConnected()) {
            qCDebug(logDesktop) << "no session bus, so no desktop notification";
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, "Notify");
        call.setArguments(arguments);
        // The reply is awaited on the bus's thread, by no one: the box shows meanwhile.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [](QDBusPendingCallWatcher* done) {
                             const QDBusPendingReply<uint> reply = *done;
                             if (reply.isError()) {
                                 const QDBusError error = reply.error();
                                 if (error.type() == QDBusError::ServiceUnknown)
                                     qCDebug(logDesktop) << "no desktop notification service";
                                 else
                                     qCWarning(logDesktop)
                                         << "desktop notification refused:" << error.name()
                                         << error.message();
                             }
                             done->deleteLater();
                         });
    });
}

} // namespace desktop
