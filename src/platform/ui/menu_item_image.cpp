#include "platform/ui/menu_item_image.h"

#include <gtk/gtk.h>
#include <wx/menuitem.h>

void AlwaysShowMenuItemImage(wxMenuItem* item, bool always) {
    GtkWidget* widget = item ? item->GetMenuItem() : nullptr;
    // wxWidgets 3.2 makes items with a picture GtkImageMenuItems, a class GTK 3
    // marks deprecated but still draws.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (widget && GTK_IS_IMAGE_MENU_ITEM(widget))
        gtk_image_menu_item_set_always_show_image(GTK_IMAGE_MENU_ITEM(widget), always);
#pragma GCC diagnostic pop
}
