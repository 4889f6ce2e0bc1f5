#include "platform/ui/on_mapped.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

namespace {

struct Pending {
    std::function<void()> action;
    gulong handler = 0;
};

gboolean OnMapEvent(GtkWidget* widget, GdkEvent*, gpointer data) {
    auto* pending = static_cast<Pending*>(data);
    const std::function<void()> action = std::move(pending->action);
    g_signal_handler_disconnect(widget, pending->handler);  // frees pending
    if (action) action();
    return FALSE;
}

void Free(gpointer data, GClosure*) { delete static_cast<Pending*>(data); }

}  // namespace

void CallOnceMapped(wxTopLevelWindow* window, std::function<void()> action) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget) return;
    if (gtk_widget_get_mapped(widget) && gtk_widget_get_window(widget) &&
        gdk_window_is_visible(gtk_widget_get_window(widget))) {
        action();
        return;
    }
    auto* pending = new Pending{std::move(action)};
    pending->handler =
        g_signal_connect_data(widget, "map-event", G_CALLBACK(OnMapEvent), pending, Free, GConnectFlags(0));
}
