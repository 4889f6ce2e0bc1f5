/*
 * Checks CShortcutTable, which maps key names to command ids, and the category list built for
 * customizing commands. The table starts from fixed defaults; Assign moves a key from whatever
 * command held it, Remove and ResetAll undo changes, and each change that succeeds calls the
 * callback given to SetOnChange. Keys match whatever their case or modifier order and are reported
 * in the form "Ctrl+N".
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/customize_categories.h"
#include "app/shortcut_table.h"
#include "resources/resource_ids.h"

TEST(ShortcutTable, StartsAsTheAcceleratorTableWithF7ForDownloadAndNoF2) {
    CShortcutTable table;
    EXPECT_EQ(table.CommandOf("F7"), ids::ID_SAVE_WEBPAGE_VIDEO);
    // An unbound key gives command 0.
    EXPECT_EQ(table.CommandOf("F2"), 0);
    EXPECT_EQ(table.CommandOf("Ctrl+N"), ids::ID_FILE_NEW);  // not New Window
    EXPECT_TRUE(table.KeysOf(ids::ID_FILE_NEW_WINDOW).empty());
    EXPECT_EQ(table.CommandOf("shift+ctrl+n"), ids::ID_FILE_NEW_FOLDER_KEY);
    EXPECT_EQ(table.CommandOf("Delete"), ids::ID_EDIT_DELETE);
    // The default table holds 17 entries.
    EXPECT_EQ(table.Entries().size(), 17u);
}

TEST(ShortcutTable, AssignMovesAKeyAndRemoveAndResetRestore) {
    CShortcutTable table;
    int changes = 0;
    table.SetOnChange([&] { ++changes; });

    ASSERT_TRUE(table.Assign(ids::ID_FILE_NEW_WINDOW, "ctrl+n"));
    EXPECT_EQ(table.CommandOf("Ctrl+N"), ids::ID_FILE_NEW_WINDOW);
    EXPECT_EQ(table.KeysOf(ids::ID_FILE_NEW_WINDOW), std::vector<std::string>{"Ctrl+N"});
    EXPECT_TRUE(table.KeysOf(ids::ID_FILE_NEW).empty());  // the key moved

    // Remove fails for a key the command does not hold.
    EXPECT_FALSE(table.Remove(ids::ID_FILE_NEW, "Ctrl+N"));
    EXPECT_TRUE(table.Remove(ids::ID_FILE_NEW_WINDOW, "Ctrl+N"));
    EXPECT_EQ(table.CommandOf("Ctrl+N"), 0);
    EXPECT_FALSE(table.Assign(ids::ID_FILE_NEW, ""));

    table.ResetAll();
    EXPECT_EQ(table.CommandOf("Ctrl+N"), ids::ID_FILE_NEW);
    // Three changes: the Assign, the successful Remove and ResetAll; failed calls count none.
    EXPECT_EQ(changes, 3);
}

TEST(CustomizeCategories, OnePerMenuThenAllCommandsBuiltInMenusAndNewMenu) {
    const auto categories = BuildCustomizeCategories();
    // Five menus, then All Commands, Built-in Menus and New Menu.
    ASSERT_EQ(categories.size(), 8u);
    const char* names[] = {"File", "Edit", "View", "Tools", "Help", "All Commands", "Built-in Menus", "New Menu"};
    for (size_t i = 0; i < categories.size(); ++i) EXPECT_EQ(categories[i].name, names[i]);
    EXPECT_EQ(categories[5].commands.size(), 45u + 11u);  // the menus' and the explorer's commands
    const auto& all = categories[5].commands;
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const auto& c) { return c.first == ids::ID_VIEW_SEARCH; }));
    EXPECT_EQ(categories[1].commands.front().second, "Cut");
    EXPECT_EQ(categories[6].commands.size(), 5u);
    EXPECT_TRUE(categories[7].commands.empty());
}
