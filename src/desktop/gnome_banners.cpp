// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/gnome_banners.h"

#include <gio/gio.h>

#include <cstdlib>
#include <string_view>

namespace desktop {

// Reads the desktop's identity from the environment and the banner switch from GSettings; the two
// checks are independent, and a caller combines them. Missing information gives false in both.
// Desktop names are compared whole and without regard to ASCII case, so "ubuntu:GNOME" matches
// while "GNOME-Classic" alone does not.
bool OnGnomeDesktop()
{
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    if (desktops == nullptr)
        return false;
    std::string_view rest(desktops);
    for (;;) {
        const std::size_t end = rest.find(':');
        const std::string_view desktop = rest.substr(0, end);
        // The length is checked first because the piece is not null-terminated and a longer name
        // could share the first five letters.
        if (desktop.size() == 5 && g_ascii_strncasecmp(desktop.data(), "GNOME", 5) == 0)
            return true;
        if (end == std::string_view::npos)
            return false;
        // Skips the colon too: in "ubuntu:GNOME" it is at 6, so 7 characters go.
        rest.remove_prefix(end + 1);
    }
}

bool GnomeBannersOff()
{
    // Looked up first: asking GSettings for a schema that is not installed aborts the program.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr)
        return false;
    GSettingsSchema* schema = g_settings_schema_source_lookup(
        source, "org.gnome.desktop.notifications", TRUE);
    if (schema == nullptr)
        return false;
    bool off = false;
    // Reading a key the schema lacks would abort the program as well.
    if (g_settings_schema_has_key(schema, "show-banners")) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        off = g_settings_get_boolean(settings, "show-banners") == FALSE;
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return off;
}

} // namespace desktop
