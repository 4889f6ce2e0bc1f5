#include "platform/ui/native_size.h"

#include <gtk/gtk.h>
#include <wx/window.h>

void SetNativeSizeRequest(wxWindow* window, int width, int height) {
    if (!window) return;
    auto* widget = static_cast<GtkWidget*>(window->GetHandle());
    if (widget) gtk_widget_set_size_request(widget, width, height);
}

int GetNativeAllocatedWidth(wxWindow* window) {
    if (!window) return 0;
    auto* widget = static_cast<GtkWidget*>(window->GetHandle());
    return widget ? gtk_widget_get_allocated_width(widget) : 0;
}
