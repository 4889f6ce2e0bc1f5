/*
 * Turns a context-menu model into toolkit menu items, recursing so that each entry with children
 * becomes a nested submenu.
 */
#include "explorer/ui/context_menu_ui.h"

#include <wx/menu.h>

void AppendMenuModel(wxMenu& menu, const MenuModel& model) {
    for (const auto& e : model) {
        if (e.IsSeparator()) {
            menu.AppendSeparator();
        } else if (!e.sub.empty()) {
            // The new submenu goes to AppendSubMenu, and the parent menu then owns it.
            auto* sub = new wxMenu;
            AppendMenuModel(*sub, e.sub);
            menu.AppendSubMenu(sub, wxString::FromUTF8(e.text));
        } else {
            menu.Append(e.id, wxString::FromUTF8(e.text));
        }
    }
}
