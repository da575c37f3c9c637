// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/stop_keys.h"

#include "desktop/keys_portal.h"
#include "desktop/keys_x11.h"
#include "desktop/log.h"
#include "desktop/session_bus.h"

#include <QObject>

namespace desktop {

StopKeys::StopKeys(SourceFactory makeSource) : makeSource_(std::move(makeSource)) {}

StopKeys::~StopKeys() = default;

void StopKeys::watchWhileAlive(QObject& engine, std::function<void()> pressed)
{
    watch(true, std::move(pressed));
    // No receiver ends this connection, so the StopKeys has to outlive engine.
    QObject::connect(&engine, &QObject::destroyed, [this] { watch(false); });
}

void StopKeys::watch(bool on, std::function<void()> pressed)
{
    if (on == watching_)
        return;
    // Set before the source is made, so that a press reported during its construction already
    // counts.
    watching_ = on;
    pressed_ = on ? std::move(pressed) : nullptr;
    source_.reset();
    if (on && makeSource_)
        source_ = makeSource_(*this);
}

void StopKeys::reportPress()
{
    qCDebug(logKeys) << "Ctrl+F11 pressed";
    if (watching_ && pressed_)
        pressed_();
}

std::int16_t StopKeys::GetAsyncKeyState(int virtualKey)
{
    // The sign bit, -32768 as a 16-bit value: the engine tests for less than zero.
    constexpr auto kDown = static_cast<std::int16_t>(0x8000);
    return source_ && source_->down(virtualKey) ? kDown : 0;
}

namespace {

// The portal is reached once the session bus has connected on its own thread, where its name
// is looked up too; until then, or for good on a bus that never answers, the keys are up and
// /STOP still works.
class PortalOnceConnected final : public KeySource {
public:
    explicit PortalOnceConnected(StopKeys& keys)
    {
        askOnSessionBusThread(
            &context_,
            [](const QDBusConnection& bus) {
                return bus.isConnected() ? portalOnBus(bus) : QString();
            },
            [this, &keys](const QString& portal) {
                if (!portal.isEmpty())
                    portal_ = std::make_unique<PortalStopKeys>(keys, QDBusConnection::sessionBus(),
                                                               portal);
            });
    }
    bool down(int virtualKey) override { return portal_ && portal_->down(virtualKey); }

private:
    // Goes with the source, so a connection attempt that ends later no longer reaches this object
    // or keys.
    QObject context_;
    std::unique_ptr<PortalStopKeys> portal_;
};

} // namespace

StopKeys::SourceFactory keySourceFor(const QString& platformName)
{
    if (platformName == QLatin1String("xcb"))
        return [](StopKeys& keys) { return std::make_unique<X11StopKeys>(keys); };
    if (platformName.startsWith(QLatin1String("wayland")))
        return [](StopKeys& keys) { return std::make_unique<PortalOnceConnected>(keys); };
    return {};
}

} // namespace desktop
