#include "platform/gnome_banners.h"

#include <gio/gio.h>

namespace platform {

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
    if (g_settings_schema_has_key(schema, "show-banners")) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        off = g_settings_get_boolean(settings, "show-banners") == FALSE;
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return off;
}

} // namespace platform
