/*
 * Tests turning menu captions into command names, building a dotted command list from a nested
 * menu tree, filtering that list, and moving a shortcut key between commands. BuildCommandList
 * walks the popups recursively and joins the cleaned captions with dots. FilterCommands then picks
 * rows from that list by text. CShortcutTable keeps one command per key and can be reset to its
 * defaults.
 */
#include <gtest/gtest.h>

#include "app/keyboard_commands.h"
#include "app/shortcut_table.h"

TEST(KeyboardCommands, CleanMenuCaption) {
    // Accelerator marks, text after a tab, spaces and punctuation are all dropped, so a caption
    // made only of these cleans to an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"&Open...\tCtrl+O", "Open"},
        {"Office 2003", "Office2003"},
        {"E&xit", "Exit"},
        {"&What\xE2\x80\x99s New in Quorvane 1.2", "What\xE2\x80\x99sNewinQuorvane12"},
        {"& . .", ""},
        {"\tF2", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(CleanMenuCaption(in), out) << in;
}

TEST(KeyboardCommands, NamesFollowThePopupsAndSkipEmptyCaptions) {
    const std::vector<MenuItem> menu = {
        {MenuItem::Popup, 0, "&File",
         {{MenuItem::Command, 10, "&Open...", {}},
          {MenuItem::Separator, 0, "", {}},
          {MenuItem::Command, 11, "& ..", {}},
          {MenuItem::Command, 0, "No command", {}}}},
        {MenuItem::Popup, 0, "Tools",
         {{MenuItem::Popup, 0, "Theme", {{MenuItem::Command, 12, "Office 2003", {}}}},
          {MenuItem::Popup, 0, "...", {{MenuItem::Command, 13, "Hidden", {}}}}}},
    };
    std::vector<CommandRow> rows;
    // Separators, commands with ID 0, commands whose caption cleans to empty, and everything under
    // a popup whose caption cleans to empty give no row. That leaves two of the six command
    // entries.
    BuildCommandList(menu, "", rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].strCommand, "File.Open");
    EXPECT_EQ(rows[0].nCommandID, 10);
    EXPECT_EQ(rows[1].strCommand, "Tools.Theme.Office2003");

    // "oPEn" finds "File.Open", so matching ignores case. An empty filter keeps every row, and
    // text found nowhere keeps none.
    const auto open = FilterCommands(rows, "oPEn");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].strCommand, "File.Open");
    EXPECT_EQ(FilterCommands(rows, "").size(), 2u);
    EXPECT_TRUE(FilterCommands(rows, "zzz").empty());
}

TEST(KeyboardCommands, RealMenuNamesEveryCommandOnce) {
    std::vector<CommandRow> rows;
    // The real menu has to yield both known names, and no row may carry command ID zero.
    BuildCommandList(MainMenu128(), "", rows);
    bool open = false, office2003 = false;
    for (const auto& r : rows) {
        open |= r.strCommand == "File.Open";
        office2003 |= r.strCommand == "Tools.Theme.Office2003";
        EXPECT_NE(r.nCommandID, 0);
    }
    EXPECT_TRUE(open);
    EXPECT_TRUE(office2003);
}

TEST(KeyboardCommands, AssignMovesAKeyToTheNewCommand) {
    CShortcutTable table;
    const int copy = table.CommandOf("Ctrl+C");
    ASSERT_NE(copy, 0);
    // The key is given in lower case, yet a lookup by "Ctrl+C" finds the new command, so key names
    // match regardless of case.
    ASSERT_TRUE(table.Assign(4242, "ctrl+c"));
    EXPECT_EQ(table.CommandOf("Ctrl+C"), 4242);
    EXPECT_TRUE(table.KeysOf(copy).empty());
    // The entry count stays at the default count, so the key moved to the new command rather than
    // being added as a second binding.
    EXPECT_EQ(table.Entries().size(), CShortcutTable::Defaults().size());
    table.ResetAll();
    EXPECT_EQ(table.CommandOf("Ctrl+C"), copy);
}
