#include <gtest/gtest.h>

#include "app/list_item_height.h"

TEST(ListItemHeight, IconsRaiseTheRowToIconHeightPlusTwoThenAddTwo) {
    struct Case {
        int text, icon;
        bool images;
        int expected;
    } cases[] = {
        {15, 24, true, 28},   // 24 by 24 icons give 28
        {40, 24, true, 42},   // tall text wins
        {15, 24, false, 17},  // no image list: text only
        {0, 0, true, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListItemHeight(c.text, c.icon, c.images), c.expected) << c.text << " " << c.icon;
}
