#include "desktop/do_not_disturb.h"
#include "private_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A session bus is only reached through the environment; these tests have none.
void noSessionBus() { unsetenv("DBUS_SESSION_BUS_ADDRESS"); }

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
    desktop::DesktopDoNotDisturb desktop;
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
    EXPECT_FALSE(desktop::DesktopDoNotDisturb().active());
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
    EXPECT_FALSE(desktop::DesktopDoNotDisturb().active());
}
