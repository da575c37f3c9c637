#include "desktop/stop_keys.h"

#include "desktop/keys_portal.h"
#include "desktop/keys_x11.h"
#include "desktop/log.h"
#include "desktop/session_bus.h"

#include <QObject>

namespace desktop {

StopKeys::StopKeys(SourceFactory makeSource, std::chrono::milliseconds requestLife)
    : makeSource_(std::move(makeSource)), requestLife_(requestLife)
{}

StopKeys::~StopKeys() = default;

void StopKeys::watchWhileAlive(QObject& engine)
{
    watch(true);
    QObject::connect(&engine, &QObject::destroyed, [this] { watch(false); });
}

void StopKeys::watch(bool on)
{
    if (on == watching_)
        return;
    watching_ = on;
    requestF11_ = requestControl_ = false;
    source_.reset();
    if (on && makeSource_)
        source_ = makeSource_(*this);
}

void StopKeys::requestStop()
{
    if (!watching_) {
        qCDebug(logKeys) << "stop request with no engine running: ignored";
        return;
    }
    qCDebug(logKeys) << "stop request: the next tick asks";
    requestF11_ = requestControl_ = true;
    requestedAt_ = std::chrono::steady_clock::now();
}

std::int16_t StopKeys::GetAsyncKeyState(int virtualKey)
{
    constexpr auto kDown = static_cast<std::int16_t>(0x8000);
    if ((requestF11_ || requestControl_)
        && std::chrono::steady_clock::now() - requestedAt_ > requestLife_) {
        qCDebug(logKeys) << "stop request not taken up in time: dropped";
        requestF11_ = requestControl_ = false;
    }
    // Each key answers a request once, so the request lasts exactly one tick.
    bool* requested = virtualKey == classic::VK_F11 ? &requestF11_
        : virtualKey == classic::VK_CONTROL         ? &requestControl_
                                                    : nullptr;
    if (requested && *requested) {
        *requested = false;
        return kDown;
    }
    return source_ && source_->down(virtualKey) ? kDown : 0;
}

namespace {

// The portal is reached once the session bus has connected on its own thread; until then, or
// for good on a bus that never answers, the keys are up and /STOP still works.
class PortalOnceConnected final : public KeySource {
public:
    explicit PortalOnceConnected(StopKeys& keys)
    {
        afterSessionBusAttempt(&context_, [this, &keys](bool connected) {
            if (connected)
                portal_ = std::make_unique<PortalStopKeys>(keys, QDBusConnection::sessionBus());
        });
    }
    bool down(int virtualKey) override { return portal_ && portal_->down(virtualKey); }

private:
    QObject context_;
    std::unique_ptr<PortalStopKeys> portal_;
};

} // namespace

StopKeys::SourceFactory keySourceFor(const QString& platformName)
{
    if (platformName == QLatin1String("xcb"))
        return [](StopKeys&) { return std::make_unique<X11StopKeys>(); };
    if (platformName.startsWith(QLatin1String("wayland")))
        return [](StopKeys& keys) { return std::make_unique<PortalOnceConnected>(keys); };
    return {};
}

} // namespace desktop
