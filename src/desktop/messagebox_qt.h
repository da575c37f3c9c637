// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classic/messagebox.h"

#include <string>

namespace desktop {

// The real box, on Qt widgets. A box with an empty title carries applicationTitle. A box
// shown while one of the program's windows is active belongs to that window. A system-modal
// box also goes to the desktop's notification service, where there is one, as a window on top
// may hide the box (and a Wayland desktop puts nothing on top): the notification's actions
// answer the box, and the box answered withdraws the notification.
class QtMessageBox final : public classic::MessageBox {
public:
    explicit QtMessageBox(std::string applicationTitle);
    int show(const std::string& text, int style, const std::string& title) override;
    void open(const std::string& text, int style, const std::string& title,
              classic::BoxAnswer answered) override;

private:
    std::string applicationTitle_;
};

// How long a box that comes unbidden ignores its buttons and keys: a person typing into
// another program at that moment would otherwise answer it without having seen it.
inline constexpr int kUnbiddenBoxGuardMs = 1000;

} // namespace desktop
