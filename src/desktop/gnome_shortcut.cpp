// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/gnome_shortcut.h"

#include "base/text.h"
#include "desktop/gnome_banners.h"

#include <gio/gio.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace desktop {

namespace {

constexpr char kListSchema[] = "org.gnome.settings-daemon.plugins.media-keys";
constexpr char kListKey[] = "custom-keybindings";
constexpr char kEntrySchema[] = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
// GNOME's Settings names its entries custom0, custom1, ...: a name of our own is never taken
// by one of those, and finds our entry again whatever the user added since.
constexpr char kOwnEntry[]
    = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/tintalex-stop/";

// These deleters give each GLib result to its matching release call when its owner leaves scope,
// early returns included. unique_ptr does not call them for null.
struct SchemaUnref {
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct StrvFree {
    void operator()(gchar** strv) const { g_strfreev(strv); }
};
struct Free {
    void operator()(gpointer memory) const { g_free(memory); }
};
using Schema = std::unique_ptr<GSettingsSchema, SchemaUnref>;
using Settings = std::unique_ptr<GSettings, ObjectUnref>;
using Strv = std::unique_ptr<gchar*, StrvFree>;
using Text = std::unique_ptr<gchar, Free>;

// Looked up first, and its keys checked: asking GSettings for a schema or key that is not
// installed aborts the program.
Schema lookup(const char* id, std::initializer_list<const char*> keys)
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    Schema schema(source ? g_settings_schema_source_lookup(source, id, TRUE) : nullptr);
    if (schema && !std::all_of(keys.begin(), keys.end(), [&schema](const char* key) {
            return g_settings_schema_has_key(schema.get(), key);
        }))
        schema.reset();
    return schema;
}

Schema listSchema() { return lookup(kListSchema, {kListKey}); }
Schema entrySchema() { return lookup(kEntrySchema, {"name", "command", "binding"}); }

// A path GSettings takes for a relocatable schema; anything else in the list (a hand edit)
// would abort the program when opened, so it is passed over.
bool validEntryPath(std::string_view path)
{
    // "/a/b/" passes, while "a/b/", "/a/b", "/a//b/" and a lone "/" do not. The size test comes
    // first because front() and back() must not be called on an empty view.
    return path.size() > 1 && path.front() == '/' && path.back() == '/'
        && path.find("//") == std::string_view::npos;
}

std::string stringKey(GSettings* settings, const char* key)
{
    const Text value(g_settings_get_string(settings, key));
    return value ? std::string(value.get()) : std::string();
}

// Keys in one spelling, so that two spellings of the same keys compare equal.
std::string keysAsGnomeReadsThem(std::string_view binding)
{
    // "<Ctrl>F11" and "<Primary>F11" both end as "<control>f11". Lowering the case first lets one
    // lower-case alias match every spelling, and the replacement contains neither alias, so the
    // search loop ends.
    std::string keys = base::LowerAscii(binding);
    for (const std::string_view alias : {"<ctrl>", "<primary>"}) {
        for (std::size_t at = keys.find(alias); at != std::string::npos; at = keys.find(alias))
            keys.replace(at, alias.size(), "<control>");
    }
    return keys;
}

// Calls visit(path, entry) for each entry of the user's list that can be opened.
template <typename Visit>
void forEachEntry(GSettingsSchema* entryDefinition, gchar** paths, Visit visit)
{
    // The list ends with a null pointer. A visitor returns false to stop the walk, and must not
    // keep the entry it is given, which is released after each step.
    for (gchar** path = paths; *path != nullptr; ++path) {
        if (!validEntryPath(*path))
            continue;
        const Settings entry(g_settings_new_full(entryDefinition, nullptr, *path));
        if (!visit(std::string_view(*path), entry.get()))
            return;
    }
}

bool plainArgument(const std::string& argument)
{
    static constexpr std::string_view kPlain = "abcdefghijklmnopqrstuvwxyz"
                                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+,:=@%";
    // An empty argument is not plain: left unquoted it would vanish from the line, and the parser
    // would find one argument fewer.
    return !argument.empty() && argument.find_first_not_of(kPlain) == std::string::npos;
}

} // namespace

bool GnomeShortcutsOffered() { return OnGnomeDesktop() && listSchema() && entrySchema(); }

std::string CommandLine(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty())
            line += ' ';
        if (plainArgument(argument)) {
            line += argument;
        } else {
            // The arguments "run" and "a b" become: run 'a b'. The quoted text is newly allocated,
            // so Text frees it.
            const Text quoted(g_shell_quote(argument.c_str()));
            line += quoted.get();
        }
    }
    return line;
}

std::string GnomeShortcutHolding(const GnomeShortcut& shortcut)
{
    const Schema listDefinition = listSchema();
    const Schema entryDefinition = entrySchema();
    if (!listDefinition || !entryDefinition)
        return {};
    const Settings list(g_settings_new_full(listDefinition.get(), nullptr, nullptr));
    const Strv paths(g_settings_get_strv(list.get(), kListKey));
    const std::string keys = keysAsGnomeReadsThem(shortcut.binding);
    std::string holder;
    forEachEntry(entryDefinition.get(), paths.get(), [&](std::string_view path, GSettings* entry) {
        // The program's own entry and those running the same command are no clash, since
        // AddGnomeShortcut would reuse them.
        if (path != kOwnEntry && stringKey(entry, "command") != shortcut.command
            && keysAsGnomeReadsThem(stringKey(entry, "binding")) == keys) {
            // A nameless entry is reported by its path, because an empty holder means the keys are
            // free and would also let the walk go on.
            holder = stringKey(entry, "name");
            if (holder.empty())
                holder = path;
        }
        return holder.empty();
    });
    return holder;
}

GnomeShortcutResult AddGnomeShortcut(const GnomeShortcut& shortcut)
{
    const Schema listDefinition = listSchema();
    const Schema entryDefinition = entrySchema();
    if (!listDefinition || !entryDefinition)
        return GnomeShortcutResult::NotOffered;
    const Settings list(g_settings_new_full(listDefinition.get(), nullptr, nullptr));
    const Strv paths(g_settings_get_strv(list.get(), kListKey));

    std::string target;
    forEachEntry(entryDefinition.get(), paths.get(), [&](std::string_view path, GSettings* entry) {
        // The first match in list order wins, be it the program's own entry or one of the user's
        // with the same command.
        if (path == kOwnEntry || stringKey(entry, "command") == shortcut.command)
            target = path;
        return target.empty();
    });
    const bool listed = !target.empty();
    if (!listed)
        target = kOwnEntry;

    // Opening a path that is not in the list yet is fine: a relocatable schema takes any valid
    // path, and nothing is stored until a value is set.
    const Settings entry(g_settings_new_full(entryDefinition.get(), nullptr, target.c_str()));
    // Nothing is written unless everything can be: a half-made entry would sit in the user's
    // settings doing nothing.
    const bool writable = g_settings_is_writable(entry.get(), "name")
        && g_settings_is_writable(entry.get(), "command")
        && g_settings_is_writable(entry.get(), "binding")
        && (listed || g_settings_is_writable(list.get(), kListKey));
    bool written = writable;
    // The chain stops at the first value refused, and the list below is then left alone.
    if (written) {
        written = g_settings_set_string(entry.get(), "name", shortcut.name.c_str())
            && g_settings_set_string(entry.get(), "command", shortcut.command.c_str())
            && g_settings_set_string(entry.get(), "binding", shortcut.binding.c_str());
    }
    // The path joins the list after its values are set, so the list is not extended for an entry
    // whose values were refused. The array borrows its strings from paths and target, which both
    // outlive the call.
    if (written && !listed) {
        std::vector<const gchar*> extended;
        for (gchar** path = paths.get(); *path != nullptr; ++path)
            extended.push_back(*path);
        extended.push_back(target.c_str());
        extended.push_back(nullptr);
        written = g_settings_set_strv(list.get(), kListKey, extended.data());
    }
    // GSettings hands its writes over asynchronously; this waits for them, so a program that exits
    // soon afterwards does not lose them.
    g_settings_sync();
    if (!written)
        return GnomeShortcutResult::NotWritable;
    return listed ? GnomeShortcutResult::Updated : GnomeShortcutResult::Added;
}

} // namespace desktop
