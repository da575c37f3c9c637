// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/do_not_disturb.h"
#include "desktop/notifications.h"
#include "desktop/session_bus.h"
#include "private_env.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A session bus is only reached through the environment; these tests have none.
void noSessionBus() { unsetenv("DBUS_SESSION_BUS_ADDRESS"); }

// The answer comes from the bus's thread: a loaded machine gets all the time it needs.
desktop::DesktopDoNotDisturb patientlyAsked()
{
    return desktop::DesktopDoNotDisturb(std::chrono::seconds(30));
}

// GNOME's notification settings as a private schema folder and a key file holding the user's
// value, so GSettings reads them without a desktop.
void gnomeSettings(const char* showBanners)
{
    const std::filesystem::path schemas = testenv::root() / "schemas";
    testenv::writeFile(schemas / "org.gnome.desktop.notifications.gschema.xml",
                       "<schemalist><schema id=\"org.gnome.desktop.notifications\" "
                       "path=\"/org/gnome/desktop/notifications/\">"
                       "<key name=\"show-banners\" type=\"b\"><default>true</default></key>"
                       "</schema></schemalist>\n");
    ASSERT_EQ(std::system(("glib-compile-schemas " + schemas.string()).c_str()), 0);
    setenv("GSETTINGS_SCHEMA_DIR", schemas.c_str(), 1);
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
    testenv::writeFile(testenv::configHome() / "glib-2.0/settings/keyfile",
                       std::string("[org/gnome/desktop/notifications]\nshow-banners=") + showBanners
                           + "\n");
}

} // namespace

TEST(DesktopDoNotDisturb, GnomeBannersSwitchedOffMeanQuietOnGnomeOnly)
{
    noSessionBus();
    gnomeSettings("false");
    desktop::DesktopDoNotDisturb desktop = patientlyAsked();
    setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
    EXPECT_TRUE(desktop.active());
    // Another desktop's session does not go by GNOME's leftover settings.
    setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    EXPECT_FALSE(desktop.active());
}

TEST(DesktopDoNotDisturb, GnomeBannersShownMeanNoQuiet)
{
    noSessionBus();
    gnomeSettings("true");
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    EXPECT_FALSE(patientlyAsked().active());
}

TEST(DesktopDoNotDisturb, ASessionWithoutEitherIsNeverQuiet)
{
    noSessionBus();
    // No GNOME schema installed at all: asking must not end the program.
    const std::filesystem::path empty = testenv::root() / "no-schemas";
    std::filesystem::create_directories(empty);
    setenv("GSETTINGS_SCHEMA_DIR", empty.c_str(), 1);
    setenv("XDG_DATA_DIRS", empty.c_str(), 1);
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    EXPECT_FALSE(patientlyAsked().active());
}

// A bus that takes the connection (the kernel queues it) and never says a word holds up the
// bus's thread for good: a chime waits at most its limit once, then not at all, and is never
// silenced by it; an alarm's notification goes without waiting. Run in a child process, which
// has to end without the D-Bus library's clean-up.
TEST(DesktopDoNotDisturbDeathTest, ABusThatNeverAnswersHoldsUpNoChime)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto holdsUpNothing = [] {
        const std::filesystem::path path = testenv::runtimeDir() / "silent-bus";
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(listener, 8) != 0)
            std::_Exit(2);
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path.string()).c_str(), 1);
        desktop::connectSessionBus();
        desktop::DesktopDoNotDisturb session(std::chrono::milliseconds(250));
        const auto began = std::chrono::steady_clock::now();
        const bool quiet = session.active() || session.active();
        desktop::DesktopNotification("alarm", "07:00", {}, nullptr, {}).withdraw();
        const bool quick = std::chrono::steady_clock::now() - began < std::chrono::seconds(5);
        const bool ended = desktop::endSessionBus(std::chrono::milliseconds(100));
        std::_Exit(!quiet && quick && !ended ? 0 : 1);
    };
    EXPECT_EXIT(holdsUpNothing(), ::testing::ExitedWithCode(0), "");
}
