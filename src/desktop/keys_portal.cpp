// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/keys_portal.h"

#include "desktop/log.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>

#include <algorithm>

namespace desktop {

// Registers a global stop shortcut with the desktop portal over D-Bus and reports its presses to
// StopKeys. The constructor subscribes to the key signals, then starts a chain driven by replies:
// create a session, list its shortcuts, and bind the stop shortcut if the list lacks it. Every
// step goes out through request(), and onResponse() uses step_ to decide what an answer means. An
// error, a refusal or a missing session handle ends the chain in Failed. The two streaming
// operators must keep the same field order, since they write and read one wire structure.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
// Ties the pieces together: shortcuts() offers this id, listed() looks for it among the bound
// ones, and isOurs() matches it in key signals.
const QString kStopId = QStringLiteral("stop");
// The same session token on every start: the desktop then knows the program again and keeps
// the keys the user chose, where a new token would make a new, conflicting entry.
const QString kSessionToken = QStringLiteral("tintalex");

} // namespace

// Returns the portal's unique bus name, or empty text when it has no owner. Both calls block. A
// failed start is only logged, because the owner query that follows decides the result.
QString portalOnBus(const QDBusConnection& bus)
{
    const auto ask = [&bus](const QString& method, const QList<QVariant>& args) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), method);
        call.setArguments(args);
        return bus.call(call);
    };
    const QDBusMessage started = ask(QStringLiteral("StartServiceByName"), {kService, 0U});
    if (started.type() == QDBusMessage::ErrorMessage)
        qCDebug(logKeys) << "no portal:" << started.errorMessage();
    const QDBusMessage owner = ask(QStringLiteral("GetNameOwner"), {kService});
    return owner.type() == QDBusMessage::ReplyMessage && !owner.arguments().isEmpty()
        ? owner.arguments().constFirst().toString()
        : QString();
}

PortalStopKeys::PortalStopKeys(StopKeys& keys, QDBusConnection bus, QString portal)
    : keys_(keys), bus_(std::move(bus)), portal_(std::move(portal))
{
    // Both types must be registered before shortcuts() is sent, as QtDBus cannot marshal a custom
    // type it does not know.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcuts>();
    // The empty service name accepts this signal from any sender, so the handlers check the sender
    // themselves through isOurs().
    bus_.connect(QString(), kPath, kInterface, QStringLiteral("Activated"), this,
                 SLOT(onActivated(QDBusMessage)));
    bus_.connect(QString(), kPath, kInterface, QStringLiteral("Deactivated"), this,
                 SLOT(onDeactivated(QDBusMessage)));
    // Plasma 5.27 takes the shortcuts only from the session's creation.
    request(QStringLiteral("CreateSession"), {},
            {{QStringLiteral("session_handle_token"), kSessionToken},
             {QStringLiteral("shortcuts"), QVariant::fromValue(shortcuts())}});
}

// Without a session handle there is nothing to close. The call does not wait for a reply, so a
// hung portal cannot delay shutdown.
PortalStopKeys::~PortalStopKeys()
{
    if (session_.isEmpty())
        return;
    // The binding stays with the desktop; only this run's session ends.
    bus_.call(QDBusMessage::createMethodCall(kService, session_,
                                             QStringLiteral("org.freedesktop.portal.Session"),
                                             QStringLiteral("Close")),
              QDBus::NoBlock);
}

// The trigger is only a preference; the desktop or the user may settle on other keys, and down()
// allows for that.
PortalShortcuts PortalStopKeys::shortcuts()
{
    return {{kStopId,
             {{QStringLiteral("description"), QStringLiteral("Stop Horlobronzix")},
              {QStringLiteral("preferred_trigger"), QStringLiteral("CTRL+F11")}}}};
}

// Sends one portal call and subscribes to its answer. requestPath_ remembers a single path, so the
// next request may start only after the previous answer has been handled, as the chain in
// onResponse() ensures.
void PortalStopKeys::request(const QString& method, QList<QVariant> args, QVariantMap options)
{
    const QString token = QStringLiteral("tintalex%1").arg(++requests_);
    options.insert(QStringLiteral("handle_token"), token);
    // The answer comes on a path the caller can know beforehand; listening first means it
    // cannot arrive before anyone listens.
    QString sender = bus_.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    // For the bus name ":1.42" and a counter now at 3, the path ends in "/request/1_42/tintalex3":
    // the colon is dropped and dots become underscores, since an object path allows neither.
    requestPath_ = kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    bus_.connect(QString(), requestPath_, kRequestInterface, QStringLiteral("Response"), this,
                 SLOT(onResponse(QDBusMessage)));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    args.append(options);
    call.setArguments(args);
    // Asynchronous: a portal that is slow to start must not hold up the engine's first tick.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method, watcher] {
        // Only a failed call matters here. A successful reply merely means the request was
        // accepted; its outcome arrives later as the Response signal.
        if (watcher->isError())
            fail(method + QStringLiteral(": ") + watcher->error().message());
        watcher->deleteLater();
    });
}

// Leaves session_ as it is, so a session that was already created is still closed by the
// destructor.
void PortalStopKeys::fail(const QString& why)
{
    qCDebug(logKeys) << "no portal shortcut:" << why;
    step_ = Step::Failed;
}

void PortalStopKeys::onResponse(const QDBusMessage& answer)
{
    const QList<QVariant> args = answer.arguments();
    if (!fromPortal(answer) || args.size() < 2)
        return;
    const uint response = args[0].toUInt();
    const auto results = qdbus_cast<QVariantMap>(args[1]);
    // Has to happen before the next step, because request() overwrites requestPath_ and the old
    // subscription could then no longer be removed by its path.
    bus_.disconnect(QString(), requestPath_, kRequestInterface, QStringLiteral("Response"), this,
                    SLOT(onResponse(QDBusMessage)));
    // Zero is the portal's only success code; anything else, such as the person cancelling, ends
    // the chain without another attempt.
    if (response != 0) {
        fail(QStringLiteral("the desktop answered %1").arg(response));
        return;
    }
    switch (step_) {
    case Step::CreatingSession: sessionCreated(results); break;
    case Step::Listing: listed(results); break;
    case Step::Binding:
        step_ = Step::Ready;
        qCDebug(logKeys) << "portal shortcut bound:" << results.value(QStringLiteral("shortcuts"));
        break;
    case Step::Ready:
    case Step::Failed: break;
    }
}

void PortalStopKeys::sessionCreated(const QVariantMap& results)
{
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    // A string by the interface's word, an object path from some portals.
    session_ = handle.userType() == qMetaTypeId<QDBusObjectPath>()
        ? handle.value<QDBusObjectPath>().path()
        : handle.toString();
    if (session_.isEmpty()) {
        fail(QStringLiteral("no session handle"));
        return;
    }
    step_ = Step::Listing;
    request(QStringLiteral("ListShortcuts"), {QVariant::fromValue(QDBusObjectPath(session_))}, {});
}

void PortalStopKeys::listed(const QVariantMap& results)
{
    // A missing or empty list simply holds no stop shortcut, so the code goes on to bind it.
    const auto list = qdbus_cast<PortalShortcuts>(results.value(QStringLiteral("shortcuts")));
    // Listed is bound: Plasma binds what the session was created with, and a desktop that asked
    // the person once lists the answer on every later start. Keys the person took away stay
    // away.
    if (std::any_of(list.begin(), list.end(),
                    [](const PortalShortcut& shortcut) { return shortcut.id == kStopId; })) {
        step_ = Step::Ready;
        qCDebug(logKeys) << "portal shortcut already bound:" << list.size() << "listed";
        return;
    }
    step_ = Step::Binding;
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts()),
             QString()},
            {});
}

// The bus stamps signals with the sender's unique name, not the well-known one, so portal_ has to
// be a unique name as portalOnBus() returns it.
bool PortalStopKeys::fromPortal(const QDBusMessage& signal) const
{
    return signal.service() == portal_;
}

// Both key signals carry the session's path first and the shortcut's id second. Signals for
// another session or another id are ignored.
bool PortalStopKeys::isOurs(const QDBusMessage& signal) const
{
    const QList<QVariant> args = signal.arguments();
    return fromPortal(signal) && args.size() >= 2
        && args[0].value<QDBusObjectPath>().path() == session_ && args[1].toString() == kStopId;
}

void PortalStopKeys::onActivated(const QDBusMessage& signal)
{
    if (!isOurs(signal))
        return;
    // Set before the press is reported, so a down() query made during the report already sees the
    // keys as held.
    held_ = true;
    keys_.reportPress();
}

void PortalStopKeys::onDeactivated(const QDBusMessage& signal)
{
    if (isOurs(signal))
        held_ = false;
}

// The portal reports the shortcut as a whole, not its single keys. If the user chose Meta+S,
// holding it makes both F11 and Control read as down here, so code that looks for Ctrl+F11 still
// recognises it; other keys always read as up.
bool PortalStopKeys::down(int virtualKey)
{
    return held_ && (virtualKey == classic::VK_F11 || virtualKey == classic::VK_CONTROL);
}

} // namespace desktop
