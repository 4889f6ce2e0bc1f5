#include "explorer/selection_walk.h"

#include <gtest/gtest.h>

TEST(SelectionWalk, MovesOneRowAndTurnsAtEitherEndWithoutMoving) {
    struct Case {
        int selected, count;
        bool down;
        int next;
        bool downAfter;
    } cases[] = {
        {1, 3, true, 2, true},    // on down
        {2, 3, true, -1, false},  // the last row: turn, no move this tick
        {2, 3, false, 1, false},  // on up
        {0, 3, false, -1, true},  // the first row: turn
        {-1, 3, true, -1, true},  // nothing selected: nothing happens
        {0, 1, true, -1, false},  // a single row only turns
    };
    for (const auto& c : cases) {
        bool down = c.down;
        EXPECT_EQ(SelectionWalkStep(c.selected, c.count, down), c.next) << c.selected << "/" << c.count;
        EXPECT_EQ(down, c.downAfter) << c.selected << "/" << c.count;
    }
}
