#pragma once

class wxMenuItem;

// Shows a menu item's picture even where the desktop hides pictures in menus
// (GTK's default); false leaves it to the desktop again. Call it once the item
// is in its menu (wxWidgets makes the GTK item then).
void AlwaysShowMenuItemImage(wxMenuItem* item, bool always);
