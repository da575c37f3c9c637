// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/do_not_disturb.h"

#include "desktop/gnome_banners.h"
#include "desktop/log.h"
#include "desktop/session_bus.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>

#include <condition_variable>
#include <mutex>

namespace desktop {

namespace {

// Long enough for a busy desktop, short enough that a hung service does not hold up the
// bus's thread for long.
constexpr int kReplyTimeoutMs = 250;

// Blocks the calling thread until the reply or the timeout. A missing connection, an error reply
// and a value of another type all count as not inhibited, so sessionQuiet() goes on to its GNOME
// check.
bool notificationsInhibited(const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                      "/org/freedesktop/Notifications",
                                                      "org.freedesktop.DBus.Properties", "Get");
    get << QString("org.freedesktop.Notifications") << QString("Inhibited");
    // A notification daemon is never started only to be asked this.
    get.setAutoStartService(false);
    const QDBusMessage reply = bus.call(get, QDBus::Block, kReplyTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCDebug(logDesktop) << "Do Not Disturb: no Inhibited property:" << reply.errorName();
        return false;
    }
    // Get wraps the property in a variant. A reply without arguments gives an invalid value here,
    // which the type check below turns away.
    const QVariant value = reply.arguments().value(0).value<QDBusVariant>().variant();
    if (value.typeId() != QMetaType::Bool) {
        qCWarning(logDesktop) << "Do Not Disturb: Inhibited is not a truth value:" << value;
        return false;
    }
    return value.toBool();
}

bool sessionQuiet(const QDBusConnection& bus)
{
    if (notificationsInhibited(bus)) {
        qCDebug(logDesktop) << "Do Not Disturb: notifications inhibited";
        return true;
    }
    if (OnGnomeDesktop() && GnomeBannersOff()) {
        qCDebug(logDesktop) << "Do Not Disturb: GNOME banners off";
        return true;
    }
    return false;
}

} // namespace

// The mutex guards both flags. asking stays true from the moment a question is queued until its
// answer is stored, which keeps at most one in flight; quiet holds the last answer.
struct DesktopDoNotDisturb::Answer {
    std::mutex mutex;
    std::condition_variable given;
    bool asking = false;
    // A session that could not tell yet is never "do not disturb".
    bool quiet = false;
};

DesktopDoNotDisturb::DesktopDoNotDisturb(std::chrono::milliseconds answerLimit)
    : answer_(std::make_shared<Answer>()), answerLimit_(answerLimit)
{}

// With a limit of 100 ms and a reply after 180 ms, this call returns the previous answer at 100
// ms; the late one is still stored and serves as the fallback for the next call.
bool DesktopDoNotDisturb::active()
{
    std::unique_lock lock(answer_->mutex);
    if (answer_->asking) {
        qCDebug(logDesktop) << "Do Not Disturb: the session has not answered yet; last answer"
                            << answer_->quiet;
        return answer_->quiet;
    }
    answer_->asking = true;
    onSessionBusThread([answer = answer_](const QDBusConnection& bus) {
        // Asked before the mutex is taken, so a slow bus cannot block active() at its lock.
        const bool quiet = sessionQuiet(bus);
        const std::lock_guard given(answer->mutex);
        answer->quiet = quiet;
        answer->asking = false;
        answer->given.notify_all();
    });
    // Waiting releases the mutex, without which the bus's thread could not store its answer. The
    // predicate covers spurious wake-ups.
    answer_->given.wait_for(lock, answerLimit_, [this] { return !answer_->asking; });
    return answer_->quiet;
}

} // namespace desktop
