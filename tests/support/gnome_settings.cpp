// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gnome_settings.h"

#include "private_env.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace testenv {

namespace {

// Sets up GSettings for custom shortcuts in a test and reads and writes them through GIO.
// gnomeShortcutSettings compiles the schemas and points the environment at them. It has to run
// before the process first uses GSettings, because GIO sets up its default schema source and
// backend once and keeps them. The other functions open a GSettings object for the list or for one
// entry, copy strings out or in, and drop the object before they return.
constexpr char kList[] = "org.gnome.settings-daemon.plugins.media-keys";
constexpr char kEntry[] = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";

const char* const kListSchema
    = "<schema id=\"org.gnome.settings-daemon.plugins.media-keys\""
      " path=\"/org/gnome/settings-daemon/plugins/media-keys/\">"
      "<key name=\"custom-keybindings\" type=\"as\"><default>[]</default></key>"
      "</schema>";
const char* const kEntrySchema
    = "<schema id=\"org.gnome.settings-daemon.plugins.media-keys.custom-keybinding\">"
      "<key name=\"name\" type=\"s\"><default>''</default></key>"
      "<key name=\"binding\" type=\"s\"><default>''</default></key>"
      "<key name=\"command\" type=\"s\"><default>''</default></key>"
      "</schema>";

// The entry schema declares no path, so GIO has to be given one, starting and ending with a slash.
// The caller owns the returned object and must unref it.
GSettings* entry(const std::string& path) { return g_settings_new_with_path(kEntry, path.c_str()); }

} // namespace

// Without the entry schema, opening an entry makes GIO abort the process, so after withEntries =
// false only the two path functions may be used.
void gnomeShortcutSettings(bool withEntries)
{
    const std::filesystem::path schemas = root() / "gnome-schemas";
    writeFile(schemas / "media-keys.gschema.xml",
              std::string("<schemalist>") + kListSchema + (withEntries ? kEntrySchema : "")
                  + "</schemalist>\n");
    // A failed assertion returns from this function only, before the environment is touched.
    ASSERT_EQ(std::system(("glib-compile-schemas " + schemas.string()).c_str()), 0);
    setenv("GSETTINGS_SCHEMA_DIR", schemas.c_str(), 1);
    // GIO also searches glib-2.0/schemas below the data folders, and the private folder has no
    // such subfolder.
    setenv("XDG_DATA_DIRS", schemas.c_str(), 1);
    setenv("XDG_DATA_HOME", schemas.c_str(), 1);
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
    setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
}

std::vector<std::string> gnomeShortcutPaths()
{
    GSettings* list = g_settings_new(kList);
    gchar** paths = g_settings_get_strv(list, "custom-keybindings");
    std::vector<std::string> result(paths, paths + g_strv_length(paths));
    g_strfreev(paths);
    g_object_unref(list);
    return result;
}

void setGnomeShortcutPaths(const std::vector<std::string>& paths)
{
    std::vector<const gchar*> strv;
    // One slot more for the null that ends the array; the pointers borrow from paths.
    strv.reserve(paths.size() + 1);
    for (const std::string& path : paths)
        strv.push_back(path.c_str());
    strv.push_back(nullptr);
    GSettings* list = g_settings_new(kList);
    g_settings_set_strv(list, "custom-keybindings", strv.data());
    g_object_unref(list);
}

// A key never written reads as its schema default, here an empty string.
std::string gnomeShortcutKey(const std::string& path, const char* key)
{
    GSettings* settings = entry(path);
    gchar* value = g_settings_get_string(settings, key);
    std::string result(value);
    g_free(value);
    g_object_unref(settings);
    return result;
}

void setGnomeShortcutKey(const std::string& path, const char* key, const std::string& value)
{
    GSettings* settings = entry(path);
    g_settings_set_string(settings, key, value.c_str());
    g_object_unref(settings);
}

} // namespace testenv
