// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/notifications.h"

#include "base/program.h"
#include "desktop/log.h"
#include "desktop/session_bus.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <condition_variable>
#include <map>
#include <mutex>

namespace desktop {

struct DesktopNotification::Shown {
    // Known on the bus's thread only: the service's number for it, once it has answered, and
    // whether it has been withdrawn or closed since.
    uint id = 0;
    bool withdrawn = false;
    bool closed = false;
    // Read in the main thread only.
    bool passOn = true;
    QPointer<const QObject> context;
    Invoked invoked;
};

namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
// The name the person knows the program by, as its menu entry shows it.
constexpr char kProgramName[] = "Horlobronzix";
// The installed menu entry (tintalex.desktop), by which desktops find the program's icon and
// settings for its notifications.
constexpr char kDesktopEntry[] = "tintalex";
constexpr char kIconName[] = "tintalex";
// Critical: shown over full-screen windows; with no time limit, kept until it is withdrawn.
constexpr uchar kCriticalUrgency = 2;
constexpr int kNeverExpires = 0;

// The bell: by its name where the program is installed with its icons, else the picture
// beside the program.
QString bellIcon()
{
    if (QIcon::hasThemeIcon(kIconName))
        return kIconName;
    const QFileInfo picture(
        QString::fromStdString((base::programFolder() / "cloche.png").string()));
    return picture.exists() ? picture.absoluteFilePath() : QString(kIconName);
}

void onMainThread(std::function<void()> job)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(job), Qt::QueuedConnection);
}

using Shown = DesktopNotification::Shown;

// Our notifications on the bus's thread, where it lives and the service's signals arrive.
class Notifier final : public QObject {
    Q_OBJECT
public:
    // Made on the bus's thread at its first use, and kept, as that thread is.
    static Notifier& instance()
    {
        static auto* const notifier = new Notifier;
        return *notifier;
    }

    void show(const std::shared_ptr<Shown>& shown, const QList<QVariant>& arguments,
              const QDBusConnection& bus)
    {
        listenTo(bus);
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, "Notify");
        call.setArguments(arguments);
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, shown, bus](QDBusPendingCallWatcher* done) {
                    done->deleteLater();
                    const QDBusPendingReply<uint> reply = *done;
                    if (reply.isError()) {
                        const QDBusError error = reply.error();
                        if (error.type() == QDBusError::ServiceUnknown)
                            qCDebug(logDesktop) << "no desktop notification service";
                        else
                            qCWarning(logDesktop) << "desktop notification refused:" << error.name()
                                                  << error.message();
                        return;
                    }
                    shown->id = reply.value();
                    // Withdrawn before the service had said its number.
                    if (shown->withdrawn)
                        close(shown->id, bus);
                    else
                        shown_[shown->id] = shown;
                });
    }

    void withdrawAll(const QDBusConnection& bus)
    {
        // A copy: each withdrawal takes its own out of the list.
        const auto all = shown_;
        for (const auto& [id, shown] : all)
            withdraw(shown, bus);
    }

    void withdraw(const std::shared_ptr<Shown>& shown, const QDBusConnection& bus)
    {
        shown->withdrawn = true;
        if (shown->id == 0 || shown->closed)
            return;
        shown_.erase(shown->id);
        close(shown->id, bus);
    }

private slots:
    void onActionInvoked(uint id, const QString& key)
    {
        const auto found = shown_.find(id);
        if (found == shown_.end())
            return;
        qCDebug(logDesktop) << "notification" << id << "answered:" << key;
        onMainThread([shown = found->second, key = key.toStdString()] {
            if (shown->passOn && shown->context)
                shown->invoked(key);
        });
    }
    // Dismissed by the person, or closed after an action: nothing of ours is left to withdraw.
    void onClosed(uint id, uint reason)
    {
        const auto found = shown_.find(id);
        if (found == shown_.end())
            return;
        qCDebug(logDesktop) << "notification" << id << "closed by the service, reason" << reason;
        found->second->closed = true;
        shown_.erase(found);
    }

private:
    void listenTo(const QDBusConnection& bus)
    {
        if (listening_)
            return;
        // By the service's name: the bus then passes on only what the service itself says.
        QDBusConnection connection = bus;
        listening_ = connection.connect(kService, kPath, kService, "ActionInvoked", this,
                                        SLOT(onActionInvoked(uint, QString)))
            && connection.connect(kService, kPath, kService, "NotificationClosed", this,
                                  SLOT(onClosed(uint, uint)));
        if (!listening_)
            qCWarning(logDesktop) << "cannot listen to the notification service's answers";
    }

    static void close(uint id, const QDBusConnection& bus)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService,
                                                           "CloseNotification");
        call << id;
        // Nobody waits for the reply: a notification the service has closed already is no
        // error worth a word.
        bus.send(call);
    }

    std::map<uint, std::shared_ptr<Shown>> shown_;
    bool listening_ = false;
};

} // namespace

DesktopNotification::DesktopNotification(const std::string& summary, const std::string& body,
                                         const std::vector<NotificationAction>& actions,
                                         const QObject* context, Invoked invoked)
    : shown_(std::make_shared<Shown>())
{
    shown_->context = context;
    shown_->invoked = std::move(invoked);
    QStringList actionList;
    for (const NotificationAction& action : actions)
        actionList << QString::fromStdString(action.key) << QString::fromUtf8(action.label);
    // Services that understand markup would read "<" and "&" in a name as markup.
    QList<QVariant> arguments{QString(kProgramName),
                              0u,
                              bellIcon(),
                              QString::fromUtf8(summary),
                              QString::fromUtf8(body).toHtmlEscaped(),
                              actionList,
                              QVariantMap{{"urgency", QVariant::fromValue(kCriticalUrgency)},
                                          {"desktop-entry", QString(kDesktopEntry)}},
                              kNeverExpires};
    onSessionBusThread(
        [shown = shown_, arguments = std::move(arguments)](const QDBusConnection& bus) {
            if (!bus.isConnected()) {
                qCDebug(logDesktop) << "no session bus, so no desktop notification";
                return;
            }
            Notifier::instance().show(shown, arguments, bus);
        });
}

DesktopNotification::~DesktopNotification() { withdraw(); }

void withdrawAllNotifications(std::chrono::milliseconds limit)
{
    struct Done {
        std::mutex mutex;
        std::condition_variable given;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    onSessionBusThread([done](const QDBusConnection& bus) {
        if (bus.isConnected())
            Notifier::instance().withdrawAll(bus);
        const std::lock_guard lock(done->mutex);
        done->done = true;
        done->given.notify_all();
    });
    std::unique_lock lock(done->mutex);
    if (!done->given.wait_for(lock, limit, [&done] { return done->done; }))
        qCWarning(logDesktop) << "the session bus did not take the notifications back in time";
}

void DesktopNotification::withdraw()
{
    if (!shown_->passOn)
        return;
    shown_->passOn = false;
    onSessionBusThread([shown = shown_](const QDBusConnection& bus) {
        if (bus.isConnected())
            Notifier::instance().withdraw(shown, bus);
    });
}

} // namespace desktop

#include "notifications.moc"
