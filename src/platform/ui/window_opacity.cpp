#include "platform/ui/window_opacity.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

namespace {

constexpr const char* kMapHooked = "quorvane-opacity-on-map";

// GTK keeps an opacity set before the window exists on screen but does not
// hand it to the window system: give it again once the window is mapped.
void ApplyOnMap(GtkWidget* widget, gpointer) {
    if (GdkWindow* window = gtk_widget_get_window(widget))
        gdk_window_set_opacity(window, gtk_widget_get_opacity(widget));
}

}  // namespace

bool SetWindowOpacity(wxTopLevelWindow* window, std::uint8_t alpha) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget) return false;
    gtk_widget_set_opacity(widget, alpha / 255.0);
    if (gtk_widget_get_mapped(widget)) {
        ApplyOnMap(widget, nullptr);
    } else if (!g_object_get_data(G_OBJECT(widget), kMapHooked)) {
        g_object_set_data(G_OBJECT(widget), kMapHooked, GINT_TO_POINTER(1));
        g_signal_connect_after(widget, "map", G_CALLBACK(ApplyOnMap), nullptr);
    }
    return true;
}
