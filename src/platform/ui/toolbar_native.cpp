/*
 * Works on the GtkToolbar under a wxToolBar: finds it through the event box wxWidgets wraps it in,
 * routes right clicks and GTK's context-menu signal into one deferred callback, and reads or moves
 * keyboard focus and preferred widths by tool position.
 */
#include "platform/ui/toolbar_native.h"

#include <gtk/gtk.h>
#include <wx/toolbar.h>

#include <memory>

namespace {

// wxWidgets wraps GTK's tool bar in an event box.
GtkToolbar* NativeToolbar(wxToolBar* bar) {
    auto* widget = bar ? static_cast<GtkWidget*>(bar->GetHandle()) : nullptr;
    if (widget && GTK_IS_EVENT_BOX(widget)) widget = gtk_bin_get_child(GTK_BIN(widget));
    return widget && GTK_IS_TOOLBAR(widget) ? GTK_TOOLBAR(widget) : nullptr;
}

// The button inside the tool item at pos (controls have no GtkToolButton).
GtkWidget* ToolButtonAt(wxToolBar* bar, int pos) {
    GtkToolbar* toolbar = NativeToolbar(bar);
    GtkToolItem* item = toolbar ? gtk_toolbar_get_nth_item(toolbar, pos) : nullptr;
    if (!item || !GTK_IS_TOOL_BUTTON(item)) return nullptr;
    return gtk_bin_get_child(GTK_BIN(item));
}

// Shared by both report paths; pending folds reports that arrive before the deferred call runs
// into one onMenu call.
struct MenuRequest {
    wxToolBar* bar;
    std::function<void()> onMenu;
    bool pending = false;

    void Ask() {
        if (pending) return;
        pending = true;
        // After the click is over, so the menu does not take the button's grab.
        bar->CallAfter([this] {
            // Cleared before onMenu runs, so the next click can ask again.
            pending = false;
            if (onMenu) onMenu();
        });
    }
};

gboolean OnPopupContextMenu(GtkToolbar*, gint, gint, gint, gpointer data) {
    static_cast<MenuRequest*>(data)->Ask();
    // TRUE tells GTK the request was handled.
    return TRUE;
}

}  // namespace

void BindToolBarContextMenu(wxToolBar* bar, std::function<void()> onMenu) {
    if (!bar) return;
    auto request = std::make_shared<MenuRequest>(MenuRequest{bar, std::move(onMenu)});
    bar->Bind(wxEVT_TOOL_RCLICKED, [request](wxCommandEvent&) { request->Ask(); });
    // The bar keeps the request alive as long as it exists.
    bar->Bind(wxEVT_DESTROY, [request](wxWindowDestroyEvent& e) {
        e.Skip();
        // After destruction a deferred call that still runs finds onMenu empty and does nothing.
        request->onMenu = nullptr;
    });
    if (GtkToolbar* toolbar = NativeToolbar(bar))
        g_signal_connect(toolbar, "popup-context-menu", G_CALLBACK(OnPopupContextMenu), request.get());
}

int GetFocusedToolPos(wxToolBar* bar) {
    if (!bar) return -1;
    // Checks each position in turn; the first button holding the focus gives the answer.
    for (int pos = 0; pos < static_cast<int>(bar->GetToolsCount()); ++pos)
        if (GtkWidget* button = ToolButtonAt(bar, pos); button && gtk_widget_has_focus(button)) return pos;
    return -1;
}

bool FocusToolAt(wxToolBar* bar, int pos) {
    GtkWidget* button = ToolButtonAt(bar, pos);
    if (!button || !gtk_widget_is_sensitive(button) || !gtk_widget_get_visible(button)) return false;
    // Made focusable first, since GTK keeps tool buttons out of the focus chain; the result says
    // whether the grab held.
    gtk_widget_set_can_focus(button, TRUE);
    gtk_widget_grab_focus(button);
    return gtk_widget_has_focus(button);
}

int ToolBarOthersWidth(wxToolBar* bar, int pos) {
    GtkToolbar* toolbar = NativeToolbar(bar);
    GtkToolItem* item = toolbar ? gtk_toolbar_get_nth_item(toolbar, pos) : nullptr;
    if (!item) return 0;
    int minimum = 0, all = 0, one = 0;
    // Natural widths: a bar asking 300 with this item asking 80 gives 220; the minimums are read
    // and dropped.
    gtk_widget_get_preferred_width(GTK_WIDGET(toolbar), &minimum, &all);
    gtk_widget_get_preferred_width(GTK_WIDGET(item), &minimum, &one);
    return all - one;
}
