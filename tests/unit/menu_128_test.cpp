/*
 * Checks that the main menu has five top-level menus and 45 commands in all, with no command ID
 * appearing twice.
 */
#include <gtest/gtest.h>

#include <set>

#include "resources/menu_128.h"

namespace {
// Recurses into every item's children and records only Command IDs. The multiset shows a repeated
// ID as a count above one.
void Collect(const std::vector<MenuItem>& items, std::multiset<int>& ids) {
    for (const auto& i : items) {
        if (i.kind == MenuItem::Command) ids.insert(i.id);
        Collect(i.children, ids);
    }
}
}  // namespace

TEST(MainMenu, HasFiveMenusAndNoCommandTwice) {
    const auto& menu = MainMenu128();
    ASSERT_EQ(menu.size(), 5u);
    std::multiset<int> ids;
    Collect(menu, ids);
    for (int id : ids) EXPECT_EQ(ids.count(id), 1u) << id;
    EXPECT_EQ(ids.size(), 45u);
}
