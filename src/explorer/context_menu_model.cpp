/*
 * Builds context menus as plain trees of MenuEntry values, starting from the shell's item or
 * background entries and adding the program's own entries at fixed places. Callers take
 * ShellItemEntries or ShellBackgroundEntries, pass the result through BuildItemMenu or
 * BuildBackgroundMenu, and later map a chosen id with MapChosenCommand or look it up with
 * FindMenuEntry.
 */
#include "explorer/context_menu_model.h"

#include <algorithm>

using namespace shellmenu;

namespace {
// Searches only the top level and returns the first match.
MenuModel::iterator FindTop(MenuModel& m, int id) {
    return std::find_if(m.begin(), m.end(), [id](const MenuEntry& e) { return e.id == id; });
}
}  // namespace

MenuModel ShellItemEntries(bool anyFolder, const std::vector<std::string>& openWith) {
    MenuModel m{{OPEN, "Open", {}}};
    // "Open With" appears only when no folder is selected. Its sub-entry ids stop at
    // LAST_SHELL_ID, so extra applications are dropped.
    if (!anyFolder && !openWith.empty()) {
        MenuEntry with{OPEN_WITH, "Open With", {}};
        for (size_t i = 0; i < openWith.size() && OPEN_WITH_FIRST + static_cast<int>(i) <= LAST_SHELL_ID; ++i)
            with.sub.push_back({OPEN_WITH_FIRST + static_cast<int>(i), openWith[i], {}});
        m.push_back(with);
    }
    m.push_back(MenuEntry::Separator());
    m.push_back({CUT, "Cut", {}});
    m.push_back({COPY, "Copy", {}});
    m.push_back(MenuEntry::Separator());
    m.push_back({DELETE, "Delete", {}});
    m.push_back(MenuEntry::Separator());
    m.push_back({PROPERTIES, "Properties", {}});
    return m;
}

MenuModel ShellBackgroundEntries() {
    return {{NEW_FOLDER_SHELL, "New Folder", {}}, MenuEntry::Separator(), {PROPERTIES, "Properties", {}}};
}

MenuModel BuildItemMenu(MenuModel m, bool clipboardListNotEmpty) {
    if (clipboardListNotEmpty) {
        // The shell's paste is erased before looking up Copy, since erasing invalidates earlier
        // iterators. Paste then goes right after Copy, or first when there is no Copy.
        if (auto it = FindTop(m, PASTE_SHELL); it != m.end()) m.erase(it);
        auto copy = FindTop(m, COPY);
        m.insert(copy == m.end() ? m.begin() : copy + 1, {PASTE, "Paste", {}});
    }
    if (auto props = FindTop(m, PROPERTIES); props != m.end()) {
        // The separator is inserted before Properties, then Rename before that separator, which
        // yields Rename, separator, Properties.
        props = m.insert(props, MenuEntry::Separator());
        m.insert(props, {RENAME, "Rename", {}});
    }
    return m;
}

MenuModel BuildBackgroundMenu(MenuModel shell, bool clipboardListNotEmpty) {
    // View and Sort By have id 0 but carry text and sub-entries, so IsSeparator does not treat
    // them as separators.
    MenuEntry view{0, "View",
                   {{LARGE_ICONS, "Large Icons", {}},
                    {SMALL_ICONS, "Small Icons", {}},
                    {LIST, "List", {}},
                    {DETAILS, "Details", {}},
                    MenuEntry::Separator(),
                    {ARRANGE, "Arrange", {}}}};
    MenuEntry sortBy{0, "Sort By",
                     {{SORT_NAME, "Name", {}}, {SORT_TYPE, "Type", {}}, {SORT_SIZE, "Size", {}}, {SORT_DATE, "Date Modified", {}}}};
    MenuModel m{view, sortBy, {REFRESH, "Refresh", {}}, MenuEntry::Separator()};
    if (clipboardListNotEmpty) {
        m.push_back({PASTE, "Paste", {}});
        m.push_back(MenuEntry::Separator());
    }
    m.insert(m.end(), shell.begin(), shell.end());
    return m;
}

// Ids 3 to 8 all become NEW_FOLDER; every other id passes through unchanged.
int MapChosenCommand(int id) { return id >= 3 && id <= 8 ? NEW_FOLDER : id; }

const MenuEntry* FindMenuEntry(const MenuModel& menu, int id) {
    for (const auto& e : menu) {
        // The search is depth-first and returns the first match. Separators never match, but
        // titled id-0 entries such as View can. The pointer stays valid only while menu is
        // unchanged.
        if (e.id == id && !e.IsSeparator()) return &e;
        if (const MenuEntry* s = FindMenuEntry(e.sub, id)) return s;
    }
    return nullptr;
}
