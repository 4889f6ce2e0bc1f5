/*
 * Looks up content types, icon names and descriptions through GIO from a file name alone;
 * GFreeString frees each returned GLib string.
 */
#include "platform/file_type.h"

#include <gio/gio.h>

namespace {

struct GFreeString {
    gchar* p;
    ~GFreeString() { g_free(p); }
};

}  // namespace

std::string GuessContentType(const std::string& path) {
    gboolean uncertain = FALSE;
    GFreeString type{g_content_type_guess(path.c_str(), nullptr, 0, &uncertain)};
    // Falls back to the generic binary type, so callers never get an empty type.
    return type.p ? type.p : "application/octet-stream";
}

std::vector<std::string> ContentTypeIconNames(const std::string& contentType) {
    std::vector<std::string> names;
    GIcon* icon = g_content_type_get_icon(contentType.c_str());
    if (!icon) return names;
    // Only themed icons carry names; any other icon gives an empty list.
    if (G_IS_THEMED_ICON(icon))
        for (const gchar* const* n = g_themed_icon_get_names(G_THEMED_ICON(icon)); n && *n; ++n)
            names.emplace_back(*n);
    g_object_unref(icon);
    return names;
}

std::string GetFileTypeDescription(const std::string& path) {
    GFreeString text{g_content_type_get_description(GuessContentType(path).c_str())};
    return text.p ? text.p : "";
}
