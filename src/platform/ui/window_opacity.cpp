#include "platform/ui/window_opacity.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include "platform/ui/on_mapped.h"

bool SetWindowOpacity(wxTopLevelWindow* window, std::uint8_t alpha) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget) return false;
    gtk_widget_set_opacity(widget, alpha / 255.0);
    // GTK keeps an opacity set before the window is on screen but does not
    // hand it to the window system: give it again once the window is mapped.
    CallOnceMapped(window, [widget] {
        if (GdkWindow* w = gtk_widget_get_window(widget)) gdk_window_set_opacity(w, gtk_widget_get_opacity(widget));
    });
    return true;
}
