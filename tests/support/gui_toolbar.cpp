/*
 * Finds a toolbar item's screen rectangle. It goes from the wxToolBar's GTK handle to the
 * GtkToolbar, translates the item's origin into its toplevel and adds the toplevel's screen
 * origin.
 */
#include "support/gui_toolbar.h"

#include <gtk/gtk.h>
#include <wx/toolbar.h>

namespace testsupport {

wxRect ToolScreenRect(wxToolBar* bar, int pos) {
    auto* widget = bar ? static_cast<GtkWidget*>(bar->GetHandle()) : nullptr;
    // The handle may be an event box wrapping the toolbar, whose child is the toolbar.
    if (widget && GTK_IS_EVENT_BOX(widget)) widget = gtk_bin_get_child(GTK_BIN(widget));
    if (!widget || !GTK_IS_TOOLBAR(widget)) return {};
    GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(widget), pos);
    if (!item || !gtk_widget_get_mapped(GTK_WIDGET(item)) || !gtk_widget_get_child_visible(GTK_WIDGET(item)))
        return {};
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(item));
    int x = 0, y = 0, originX = 0, originY = 0;
    if (!gtk_widget_translate_coordinates(GTK_WIDGET(item), top, 0, 0, &x, &y)) return {};
    gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
    GtkAllocation a;
    gtk_widget_get_allocation(GTK_WIDGET(item), &a);
    return wxRect(originX + x, originY + y, a.width, a.height);
}

}  // namespace testsupport
