/*
 * Checks the string table: GetResourceString returns a reference to one shared string, an unknown
 * id leaves its text as it was, FindResourceString gives null for such an id, and
 * StringTableEntries lists each id once.
 */
#include "resources/string_table.h"

#include <gtest/gtest.h>

#include <set>

#include "resources/resource_ids.h"

TEST(StringTable, UnknownIdKeepsThePreviousText) {
    const std::string& shared = GetResourceString(ids::IDS_PANE_CONVERSION);
    EXPECT_EQ(shared, "Video Conversion Settings");
    EXPECT_EQ(&GetResourceString(1), &shared) << "one shared string";
    EXPECT_EQ(shared, "Video Conversion Settings");
    EXPECT_EQ(FindResourceString(1), nullptr);

    EXPECT_EQ(GetResourceString(ids::IDS_CONFIRM_EXIT), "Do you really want to exit?");
    EXPECT_EQ(GetResourceString(ids::IDS_APP_TITLE), "Quorvane");
}

TEST(StringTable, EveryIdOnce) {
    std::set<unsigned> seen;
    for (const auto& e : StringTableEntries())
        EXPECT_TRUE(seen.insert(e.id).second) << "string " << e.id << " appears twice";
}
