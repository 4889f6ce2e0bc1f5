/*
 * Turns off overlay scrolling on the window's GTK widget; a widget that is no GtkScrolledWindow is
 * left alone.
 */
#include "platform/ui/still_scrollbars.h"

#include <gtk/gtk.h>
#include <wx/window.h>

void UseStillScrollbars(wxWindow* window) {
    auto* widget = window ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
    if (widget && GTK_IS_SCROLLED_WINDOW(widget))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
}
