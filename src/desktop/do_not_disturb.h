// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classic/do_not_disturb.h"

#include <chrono>
#include <memory>

namespace desktop {

// The session's notification service (its Inhibited property, as KDE Plasma and others keep
// it) and, on GNOME, the notification banners switched off. Both are asked on the session
// bus's thread; a chime waits at most answerLimit for the answer, and while an earlier
// question is still unanswered it goes by the last answer without waiting at all.
class DesktopDoNotDisturb final : public classic::DoNotDisturb {
public:
    explicit DesktopDoNotDisturb(std::chrono::milliseconds answerLimit
                                 = std::chrono::milliseconds(250));
    bool active() override;

private:
    struct Answer;
    // Shared with the question in flight, which may outlive this object on a bus that never
    // answers.
    std::shared_ptr<Answer> answer_;
    std::chrono::milliseconds answerLimit_;
};

} // namespace desktop
