#pragma once

namespace platform {

// Whether the desktop session asks, at this moment, not to be disturbed. Asked only when a
// chime is about to sound; a session that cannot tell is never "do not disturb".
class DoNotDisturb {
public:
    virtual ~DoNotDisturb() = default;
    virtual bool active() = 0;
};

// The session's notification service (its Inhibited property, as KDE Plasma and others keep
// it) and, on GNOME, the notification banners switched off. Each answer takes at most a
// quarter of a second.
class DesktopDoNotDisturb final : public DoNotDisturb {
public:
    bool active() override;
};

} // namespace platform
