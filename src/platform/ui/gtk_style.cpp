/*
 * Keeps one screen-wide CSS provider per level, swapping it on each successful load and stacking
 * the levels by priority.
 */
#include "platform/ui/gtk_style.h"

#include <gtk/gtk.h>

#include <array>

namespace {
// Owned references to the providers now installed, indexed by level; null where nothing was loaded
// yet.
std::array<GtkCssProvider*, 2> g_providers{};
}

bool ApplyScreenStyleSheet(const std::string& css, int level) {
    if (level < 0 || level >= static_cast<int>(g_providers.size())) return false;
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen) return false;
    GtkCssProvider* provider = gtk_css_provider_new();
    GError* error = nullptr;
    // A parse failure drops only the new provider; the one already at this level stays installed.
    if (!gtk_css_provider_load_from_data(provider, css.c_str(), static_cast<gssize>(css.size()), &error)) {
        if (error) g_error_free(error);
        g_object_unref(provider);
        return false;
    }
    if (GtkCssProvider* old = g_providers[level]) {
        gtk_style_context_remove_provider_for_screen(screen, GTK_STYLE_PROVIDER(old));
        g_object_unref(old);
    }
    g_providers[level] = provider;
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + level);
    return true;
}
