#pragma once

#include <string>

namespace desktop {

// Hands a notification to the desktop's notification service on the session bus and returns
// at once; an alarm reaches the person this way even behind a full-screen window. Where the
// session has no bus or no such service, or the service refuses, the failure is logged and
// nothing else happens. Texts are UTF-8 bytes; the body is shown as plain text.
void notifyDesktop(const std::string& appName, const std::string& summary, const std::string& body);

} // namespace desktop
