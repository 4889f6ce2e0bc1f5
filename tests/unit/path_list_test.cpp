/*
 * Table tests for GetToken, which picks the token at an index from text cut by a separator, and
 * for SplitPathList and JoinPathList, which read and write lists of paths each followed by ';'.
 */
#include "explorer/path_list.h"

#include <gtest/gtest.h>

TEST(PathList, GetTokenTable) {
    struct Case {
        const char* text;
        const char* sep;
        int index;
        const char* expected;
    } cases[] = {
        {"/a.mp4;/b.avi;", ";", 0, "/a.mp4"},
        {"/a.mp4;/b.avi;", ";", 1, "/b.avi"},
        {"/a.mp4;/b.avi;", ";", 2, ""},   // after the trailing separator
        {"/a.mp4;/b.avi;", ";", 3, ""},   // past the end
        {"/a.mp4;/b.avi", ";", 1, "/b.avi"},
        {"/a.mp4", ";", -1, ""},
        {"", ";", 0, ""},
        {";x", ";", 1, "x"},
        {"a::b::c", "::", 2, "c"},        // a separator of two characters
        {"a:::b", "::", 1, ":b"},
    };
    // Each failure prints the text and index, since several rows share the same text.
    for (const auto& c : cases) EXPECT_EQ(GetToken(c.text, c.sep, c.index), c.expected) << c.text << " " << c.index;
}

TEST(PathList, SplitStopsAtTheFirstEmptyToken) {
    EXPECT_EQ(SplitPathList("/a;/b;"), (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(SplitPathList("/a;;/c;"), (std::vector<std::string>{"/a"}));
    EXPECT_EQ(SplitPathList(";/a;"), std::vector<std::string>{});
    // A single ':' is no separator here, so a URL stays one item.
    EXPECT_EQ(SplitPathList("http://x.org/v"), (std::vector<std::string>{"http://x.org/v"}));
    EXPECT_EQ(JoinPathList({"/a b", "/c"}), "/a b;/c;");
    EXPECT_EQ(SplitPathList(JoinPathList({"/a b", "/c"})), (std::vector<std::string>{"/a b", "/c"}));
}
