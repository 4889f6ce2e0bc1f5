/*
 * Checks LayoutPromptMessage against a table of messages, comparing the line lengths of its
 * wrapped text and the dialog geometry it derives from the number of lines.
 */
#include "explorer/prompt_layout.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
// Byte length of each line split on '\n'; a final newline adds no empty entry, because getline
// stops at end of input.
std::vector<size_t> LineLengths(const std::string& text) {
    std::vector<size_t> lengths;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lengths.push_back(line.size());
    return lengths;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}
}  // namespace

TEST(PromptLayout, WrapAndGeometryTable) {
    const std::string head = "You are going to move 3 file(s) to\n";
    std::string blank67 = std::string(67, 'a') + " " + std::string(40, 'b');  // blank at 67: 65..74
    std::string blank60 = std::string(60, 'a') + " " + std::string(40, 'b');  // blank before 65: hard break
    // lines holds the expected byte length of each output line; height is the expected
    // dialogHeight.
    struct Case {
        std::string message;
        std::vector<size_t> lines;
        int height;
    } cases[] = {
        {head + "/home/u/Videos", {34, 0, 14}, 228},
        {head + std::string(150, 'x'), {34, 0, 70, 69, 11}, 260},
        {head + blank67, {34, 0, 67, 40}, 244},
        {head + blank60, {34, 0, 70, 31}, 244},
        {"no line feed", {0, 12}, 228},
        {head + std::string(70, 'x'), {34, 0, 70}, 228},
        // Wrapped by characters: 150 two-byte letters as 70, 69 and 11 of them.
        {head + Repeat("\xC3\xA9", 150), {34, 0, 140, 138, 22}, 260},
    };
    for (const auto& c : cases) {
        const PromptLayout l = LayoutPromptMessage(c.message);
        EXPECT_EQ(LineLengths(l.text), c.lines) << c.message;
        EXPECT_EQ(l.dialogWidth, 500);
        EXPECT_EQ(l.dialogHeight, c.height) << c.message;
        // Each vertical position is an offset from d; for height 260, d is 80, the question sits
        // at 140, the check at 165 and the buttons at 195.
        const int d = c.height - 180;
        EXPECT_EQ(l.messageHeight, d);
        EXPECT_EQ(l.questionY, d + 60);
        EXPECT_EQ(l.checkY, d + 85);
        EXPECT_EQ(l.buttonsY, d + 115);
    }
    // The break replaces the blank it falls on.
    EXPECT_EQ(LayoutPromptMessage(head + blank67).text, head + "\n" + std::string(67, 'a') + "\n" + std::string(40, 'b'));
}
