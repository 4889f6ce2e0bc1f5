/*
 * Tests how shell menu entries become the item and background context menus. BuildItemMenu and
 * BuildBackgroundMenu take the entries from ShellItemEntries or ShellBackgroundEntries, plus a
 * flag saying whether our own file list is on the clipboard. MapChosenCommand and HookCommandId
 * translate command ids between the menu and the shell.
 */
#include <gtest/gtest.h>

#include "explorer/context_menu_model.h"

using namespace shellmenu;

namespace {
// Flattens a menu to ids for comparison. A separator becomes 0, and an entry with id 0, such as a
// submenu heading, becomes -1.
std::vector<int> Ids(const MenuModel& m) {
    std::vector<int> ids;
    for (const auto& e : m) ids.push_back(e.IsSeparator() ? 0 : (e.id ? e.id : -1));
    return ids;
}
}  // namespace

TEST(ContextMenu, ItemMenuPlacesPasteAfterCopyOnlyWithOurListAndRenameBeforeProperties) {
    const MenuModel shell = ShellItemEntries(false, {"Player"});
    EXPECT_EQ(Ids(BuildItemMenu(shell, false)),
              (std::vector<int>{OPEN, OPEN_WITH, 0, CUT, COPY, 0, DELETE, 0, RENAME, 0, PROPERTIES}));
    EXPECT_EQ(Ids(BuildItemMenu(shell, true)),
              (std::vector<int>{OPEN, OPEN_WITH, 0, CUT, COPY, PASTE, 0, DELETE, 0, RENAME, 0, PROPERTIES}));

    // A shell paste entry gives way to ours; without Copy ours goes on top.
    MenuModel withPaste{{PASTE_SHELL, "Paste", {}}, {PROPERTIES, "Properties", {}}};
    // With our list on the clipboard, the shell's Paste is replaced by PASTE; without it, the
    // shell entry stays. In both cases Rename is inserted ahead of the separator before
    // Properties.
    EXPECT_EQ(Ids(BuildItemMenu(withPaste, true)), (std::vector<int>{PASTE, RENAME, 0, PROPERTIES}));
    EXPECT_EQ(Ids(BuildItemMenu(withPaste, false)), (std::vector<int>{PASTE_SHELL, RENAME, 0, PROPERTIES}));

    const MenuModel folder = ShellItemEntries(true, {"Player"});
    // Folders get no Open With entry. For a file, OPEN_WITH_FIRST carries the first handler name
    // passed to ShellItemEntries.
    EXPECT_EQ(FindMenuEntry(folder, OPEN_WITH), nullptr);
    EXPECT_EQ(FindMenuEntry(shell, OPEN_WITH_FIRST)->text, "Player");
}

TEST(ContextMenu, BackgroundMenuHasViewSortRefreshAndPasteOnlyWithOurList) {
    const MenuModel plain = BuildBackgroundMenu(ShellBackgroundEntries(), false);
    // The View and Sort By submenus lead the menu, each flattened to -1 by Ids.
    EXPECT_EQ(Ids(plain), (std::vector<int>{-1, -1, REFRESH, 0, NEW_FOLDER_SHELL, 0, PROPERTIES}));
    EXPECT_EQ(plain[0].text, "View");
    std::vector<int> view;
    for (const auto& e : plain[0].sub) view.push_back(e.id);
    EXPECT_EQ(view, (std::vector<int>{LARGE_ICONS, SMALL_ICONS, LIST, DETAILS, 0, ARRANGE}));
    EXPECT_EQ(plain[1].text, "Sort By");
    EXPECT_EQ(FindMenuEntry(plain, SORT_DATE)->text, "Date Modified");

    const MenuModel paste = BuildBackgroundMenu(ShellBackgroundEntries(), true);
    // Our Paste goes between Refresh and the shell's New Folder, with a separator on each side.
    EXPECT_EQ(Ids(paste), (std::vector<int>{-1, -1, REFRESH, 0, PASTE, 0, NEW_FOLDER_SHELL, 0, PROPERTIES}));
}

TEST(ContextMenu, ShellNewEntriesBecomeOurNewFolderAndHookIdsFollowTheShell) {
    // Ids 3 through 8 all collapse to NEW_FOLDER, while 2 and 9, just outside that range, pass
    // through unchanged.
    for (int id = 3; id <= 8; ++id) EXPECT_EQ(MapChosenCommand(id), NEW_FOLDER);
    EXPECT_EQ(MapChosenCommand(2), 2);
    EXPECT_EQ(MapChosenCommand(9), 9);
    // The flag changes the id only when true; for CUT the expected value is then 24.
    EXPECT_EQ(HookCommandId(CUT, true), 24);
    EXPECT_EQ(HookCommandId(DETAILS, false), DETAILS);
}
