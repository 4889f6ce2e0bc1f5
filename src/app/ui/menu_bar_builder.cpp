/*
 * Turns the menu table into a wx menu bar. Each top entry becomes one menu, which Fill fills by
 * recursing into popups, so the bar keeps the table's nesting and order.
 */
#include "app/ui/menu_bar_builder.h"

#include <wx/menu.h>

#include "app/ui/resource_icons.h"
#include "app/ui/wx_ids.h"
#include "platform/ui/menu_item_image.h"
#include "resources/menu_128.h"

namespace {
void Fill(wxMenu* menu, const std::vector<MenuItem>& items) {
    for (const auto& item : items) {
        switch (item.kind) {
            case MenuItem::Separator:
                menu->AppendSeparator();
                break;
            case MenuItem::Popup: {
                auto* sub = new wxMenu;
                Fill(sub, item.children);
                // AppendSubMenu takes ownership of sub, as Append does of each item; the bar owns
                // its menus, and the caller owns the returned bar.
                menu->AppendSubMenu(sub, wxString::FromUTF8(item.text));
                break;
            }
            case MenuItem::Command: {
                auto* entry = new wxMenuItem(menu, wxids::ToWx(item.id), wxString::FromUTF8(item.text), wxString(),
                                             item.checkable ? wxITEM_CHECK : wxITEM_NORMAL);
                // Check items never get a picture; for the others, a zero from MenuIconOf means
                // the command has none, and nothing is set.
                const int icon = item.checkable ? 0 : MenuIconOf(item.id);
                if (icon) entry->SetBitmap(ResourceBitmap(icon, 16));
                menu->Append(entry);
                // GTK hides menu pictures by default; the commands' icons
                // are part of the menus.
                if (icon) AlwaysShowMenuItemImage(entry, true);
                break;
            }
        }
    }
}
}  // namespace

wxMenuBar* BuildMenuBar() {
    auto* bar = new wxMenuBar;
    for (const auto& top : MainMenu128()) {
        auto* menu = new wxMenu;
        Fill(menu, top.children);
        bar->Append(menu, wxString::FromUTF8(top.text));
    }
    return bar;
}
