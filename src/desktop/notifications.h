// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;

namespace desktop {

// A way to answer a notification: the key the service hands back when the person chooses it,
// and the label it shows. The key "default" is the click on the notification itself.
struct NotificationAction {
    std::string key;
    std::string label;
};

inline constexpr char kDefaultAction[] = "default";

// One notification of ours on the desktop's notification service, in the program's name and
// with its bell, critical and kept until it is withdrawn: an alarm reaches the person this way
// even behind a full-screen window. It reports the action the person chooses on it, and is
// withdrawn (CloseNotification) when withdraw() is called or it goes, so none stays on the
// screen once what it stands for is gone. Everything is said on the session bus's thread and
// nothing here waits for it; where the session has no bus or no service, or the service
// refuses, the failure is logged and nothing else happens. Texts are UTF-8 bytes; the body is
// shown as plain text.
class DesktopNotification {
public:
    using Invoked = std::function<void(const std::string& key)>;
    // invoked runs in the main thread, and only while context lives.
    DesktopNotification(const std::string& summary, const std::string& body,
                        const std::vector<NotificationAction>& actions, const QObject* context,
                        Invoked invoked);
    ~DesktopNotification();
    DesktopNotification(const DesktopNotification&) = delete;
    DesktopNotification& operator=(const DesktopNotification&) = delete;

    // Takes it off the screen; the service's later word about it is not passed on.
    void withdraw();

    // What the bus's thread knows of it.
    struct Shown;

private:
    std::shared_ptr<Shown> shown_;
};

// Takes every notification of ours off the screen, for a program that ends: a box never
// answered would leave its notification behind for good. Waits at most limit for the bus's
// thread, which a stopped bus holds.
void withdrawAllNotifications(std::chrono::milliseconds limit);

} // namespace desktop
