#pragma once

#include "classic/do_not_disturb.h"

namespace desktop {

// The session's notification service (its Inhibited property, as KDE Plasma and others keep
// it) and, on GNOME, the notification banners switched off. Each answer takes at most a
// quarter of a second.
class DesktopDoNotDisturb final : public classic::DoNotDisturb {
public:
    bool active() override;
};

} // namespace desktop
