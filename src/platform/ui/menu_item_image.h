#pragma once

class wxMenuItem;

// Shows a menu item's picture even where the desktop hides pictures in menus
// (GTK's default), for an item whose picture carries news (an animation);
// false leaves it to the desktop again.
void AlwaysShowMenuItemImage(wxMenuItem* item, bool always);
