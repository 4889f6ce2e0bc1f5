#include "explorer/type_ahead.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

namespace {
const std::vector<std::string> kNames = {"clip (2).mp4", "clip.mov", "clip.mp4", "Clip_b.mkv", "Éte.mp4", "other.avi"};

// The row selected after typing `keys` one by one, `gap` apart, from `current`.
int TypeAll(TypeAhead& ahead, const std::vector<std::string>& keys, int current,
            std::chrono::milliseconds gap = 100ms, TypeAhead::Clock::time_point start = {}) {
    auto now = start + 10s;
    int row = current;
    for (const auto& key : keys) {
        const int found = ahead.Type(key, now, row, static_cast<int>(kNames.size()),
                                     [](int i) { return kNames[static_cast<size_t>(i)]; });
        if (found >= 0) row = found;
        now += gap;
    }
    return row;
}
}  // namespace

TEST(TypeAhead, EveryPrintableCharacterExtendsThePrefix) {
    struct Case {
        std::vector<std::string> keys;
        int current, row;
    } cases[] = {
        {{"c", "l", "i", "p", ".", "m", "o"}, -1, 1},  // "." and what follows count
        {{"c", "l", "i", "p", " ", "("}, -1, 0},       // blanks and brackets too
        {{"c", "l", "i", "p", "_"}, -1, 3},            // case does not matter
        {{"é"}, -1, 4},                                 // nor for letters beyond ASCII
        {{"C", "L", "I", "P", ".", "M", "P"}, 0, 2},
        {{"c", "l", "i", "p"}, 1, 2},                  // a longer prefix stays on a matching row
        {{"o", "x"}, -1, 5},                           // no match: the selection stays
    };
    for (const auto& c : cases) {
        TypeAhead ahead;
        std::string typed;
        for (const auto& k : c.keys) typed += k;
        EXPECT_EQ(TypeAll(ahead, c.keys, c.current), c.row) << typed;
    }
}

TEST(TypeAhead, TheSameLetterStepsOnAndAPauseStartsAfresh) {
    TypeAhead ahead;
    EXPECT_EQ(TypeAll(ahead, {"c"}, -1), 0);
    EXPECT_EQ(TypeAll(ahead, {"c", "c", "c"}, 0), 3);  // 1, 2, 3
    EXPECT_EQ(TypeAll(ahead, {"c"}, 3), 0);            // wraps to the first row
    // After a pause "o" is a new prefix, not "co".
    TypeAhead fresh;
    EXPECT_EQ(TypeAll(fresh, {"c", "o"}, -1, 1500ms), 5);
    EXPECT_FALSE(fresh.Typing(TypeAhead::Clock::time_point{} + 60s));
    // A prefix that matched nothing is kept: the next key does not match a
    // shorter one.
    TypeAhead wrong;
    EXPECT_EQ(TypeAll(wrong, {"c", "x", "l"}, -1), 0);
}
