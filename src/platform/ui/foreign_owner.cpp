#include "platform/ui/foreign_owner.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <cstdint>
#include <cstdlib>

namespace {

#ifdef GDK_WINDOWING_X11
// Sets the owner once the window exists on the X server, before it is mapped,
// so that the window manager meets it as an owned window.
void OnRealize(GtkWidget* widget, gpointer data) {
    const auto xid = static_cast<Window>(reinterpret_cast<std::uintptr_t>(data));
    GdkWindow* own = gtk_widget_get_window(widget);
    if (!own || !GDK_IS_X11_WINDOW(own)) return;
    GdkDisplay* display = gdk_window_get_display(own);
    // NULL when no such window exists (it is checked on the server).
    GdkWindow* owner = gdk_x11_window_foreign_new_for_display(display, xid);
    if (!owner) return;
    gdk_window_set_transient_for(own, owner);
    g_object_unref(owner);
}
#endif

}  // namespace

std::string NativeWindowIdText(wxTopLevelWindow* window) {
#ifdef GDK_WINDOWING_X11
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
    if (gdk && GDK_IS_X11_WINDOW(gdk)) return std::to_string(gdk_x11_window_get_xid(gdk));
#else
    (void)window;
#endif
    return {};
}

void SetForeignOwner(wxTopLevelWindow* window, const std::string& idText) {
#ifdef GDK_WINDOWING_X11
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget || idText.empty() || idText.size() > 12) return;
    char* end = nullptr;
    const unsigned long long xid = std::strtoull(idText.c_str(), &end, 10);
    if (*end || xid == 0 || xid > 0xFFFFFFFFull) return;
    GdkDisplay* display = gtk_widget_get_display(widget);
    if (!GDK_IS_X11_DISPLAY(display)) return;
    gpointer data = reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(xid));
    if (gtk_widget_get_realized(widget))
        OnRealize(widget, data);
    else
        g_signal_connect(widget, "realize", G_CALLBACK(OnRealize), data);
#else
    (void)window;
    (void)idText;
#endif
}
