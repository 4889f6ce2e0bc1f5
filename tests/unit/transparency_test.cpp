/*
 * TransparencyAlpha is the low byte of 255 minus percent*255/100 in integer division: 75 gives
 * 255-191=64, and 200 gives 255-510, whose low byte is 1.
 */
#include <gtest/gtest.h>

#include "app/transparency.h"

TEST(TransparencyAlpha, FollowsThePercentageAndWrapsOutOfRangeValuesOnItsLowByte) {
    struct Case {
        int percent;
        int alpha;
    };
    const Case cases[] = {
        {0, 255}, {75, 64}, {100, 0}, {50, 128}, {1, 253},
        // Values typed outside 0..100 wrap as byte arithmetic does.
        {200, 1}, {-10, 24}, {1000000, 255 - ((1000000 * 255 / 100) & 0xFF)},
    };
    for (const Case& c : cases) EXPECT_EQ(TransparencyAlpha(c.percent), c.alpha) << c.percent;
}
