/*
 * Builds the Customize page's command categories from the main menu tree and a fixed list of
 * explorer commands.
 */
#include "app/customize_categories.h"

#include <functional>

#include "resources/menu_128.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace {
// Drops every '&', so 'Save &As' becomes 'Save As'.
std::string WithoutAccessKey(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '&') out += c;
    return out;
}
}  // namespace

std::vector<CustomizeCategory> BuildCustomizeCategories() {
    std::vector<CustomizeCategory> categories;
    CustomizeCategory all{GetResourceString(ids::IDS_CUSTOMIZE_ALL_COMMANDS), {}};
    CustomizeCategory menus{GetResourceString(ids::IDS_CUSTOMIZE_BUILTIN_MENUS), {}};
    for (const MenuItem& top : MainMenu128()) {
        CustomizeCategory category{WithoutAccessKey(top.text), {}};
        // Built-in Menus lists each top menu by name, with command number 0.
        menus.commands.emplace_back(0, category.name);
        // Recurses into every item's children, so commands in sub-menus of any depth land in both
        // the menu's category and All Commands. Nothing removes duplicates.
        std::function<void(const std::vector<MenuItem>&)> walk = [&](const std::vector<MenuItem>& items) {
            for (const MenuItem& item : items) {
                if (item.kind == MenuItem::Command) {
                    category.commands.emplace_back(item.id, WithoutAccessKey(item.text));
                    all.commands.emplace_back(item.id, WithoutAccessKey(item.text));
                }
                walk(item.children);
            }
        };
        walk(top.children);
        // The category is moved out only after walk has finished, because walk holds a reference
        // to it.
        categories.push_back(std::move(category));
    }
    // The explorer commands that no bar shows, so they stay reachable.
    static const std::pair<int, const char*> explorerCommands[] = {
        {ids::ID_GO_BACK, "Back"},         {ids::ID_GO_FORWARD, "Forward"},   {ids::ID_GO_UP, "Up"},
        {ids::ID_VIEW_SEARCH, "Search"},   {ids::ID_VIEW_FOLDERS, "Folders"}, {ids::ID_VIEW_HISTORY, "History"},
        {ids::ID_EDIT_MOVETO, "Move To"},  {ids::ID_EDIT_COPYTO, "Copy To"},  {ids::ID_EDIT_DELETE_TB, "Delete"},
        {ids::ID_EDIT_UNDO_TB, "Undo"},    {ids::ID_VIEW_VIEWS, "Views"},
    };
    // These go after the menu commands in All Commands, with fixed English texts not taken from
    // the string table.
    for (const auto& [id, text] : explorerCommands) all.commands.emplace_back(id, text);
    // The resulting order is one category per top menu, then All Commands, Built-in Menus and an
    // empty New Menu.
    categories.push_back(std::move(all));
    categories.push_back(std::move(menus));
    categories.push_back({GetResourceString(ids::IDS_CUSTOMIZE_NEW_MENU), {}});
    return categories;
}
