#include "platform/ui/on_mapped.h"

#include <gtk/gtk.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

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

// Where the window's inside is on the screen, as the X server has it now.
bool ServerOrigin(wxTopLevelWindow* window, int& x, int& y) {
    GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
    if (!gdk) return false;
    gdk_window_get_origin(gdk, &x, &y);
    return true;
}

// True when the window is on the X server and shown there.
bool IsMappedOnScreen(wxTopLevelWindow* window) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    return widget && gtk_widget_get_mapped(widget) && gtk_widget_get_window(widget) &&
           gdk_window_is_visible(gtk_widget_get_window(widget));
}

}  // namespace

void CallOnceMapped(wxTopLevelWindow* window, std::function<void()> action) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget) return;
    if (IsMappedOnScreen(window)) {
        action();
        return;
    }
    auto* pending = new Pending{std::move(action)};
    pending->handler =
        g_signal_connect_data(widget, "map-event", G_CALLBACK(OnMapEvent), pending, Free, GConnectFlags(0));
}

void RestoreAndWait(wxTopLevelWindow* window, std::chrono::milliseconds limit) {
    if (!window || !window->IsIconized()) return;
    // A minimised window keeps its place on the server; the animation
    // starts elsewhere and ends there.
    int homeX = 0, homeY = 0;
    const bool known = ServerOrigin(window, homeX, homeY);
    window->Iconize(false);
    window->Raise();
    const auto until = std::chrono::steady_clock::now() + limit;
    auto back = [&] {
        int x = 0, y = 0;
        return !window->IsIconized() && IsMappedOnScreen(window) &&
               (!known || (ServerOrigin(window, x, y) && x == homeX && y == homeY));
    };
    while (!back() && std::chrono::steady_clock::now() < until) {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
        wxMilliSleep(10);
    }
}
