#include "platform/ui/window_opacity.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

bool SetWindowOpacity(wxTopLevelWindow* window, std::uint8_t alpha) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget) return false;
    gtk_widget_set_opacity(widget, alpha / 255.0);
    return true;
}
