/*
 * Tests CConvRecord, one row of the conversion list built from a source path and a status,
 * together with its progress cell. The status chooses the caption and the bar position. The cell
 * keeps its position in range and computes the bar rectangle and text.
 */
#include <gtest/gtest.h>

#include "conversion/conv_record.h"

namespace {

TEST(ConvRecord, RowTextAndStatusGiveSourceNameCaptionAndPosition) {
    struct Case {
        std::string text;
        int status;
        std::string source, name, caption;
        int pos;
    } cases[] = {
        {"/v/clip.flv", 0, "/v/clip.flv", "clip.flv", "Pending", 0},
        {"/v/clip.flv", 100, "/v/clip.flv", "clip.flv", "Completed", 0},
        {"/v/clip.flv|Invalid data found", -1, "/v/clip.flv", "clip.flv", "Invalid data found", 0},
        {"/v/clip.flv|", -1, "/v/clip.flv", "clip.flv", "Error converting file", 0},
        {"/v/clip.flv", -1, "/v/clip.flv", "clip.flv", "Error converting file", 0},
        {"/v/clip.flv", -2, "/v/clip.flv", "clip.flv", "File already exists", 0},
        {"/v/clip.flv", 45, "/v/clip.flv", "clip.flv", "45%", 45},
        {"/v/a|b.mp4|oops", -1, "/v/a", "a", "b.mp4|oops", 0},  // the one-text form splits at the first "|"
    };
    // Status 0 is Pending, 100 is Completed, -1 is an error, -2 is an existing file, and other
    // values are a percent. With -1, the text after the first "|" becomes the caption, or "Error
    // converting file" when that text is empty or absent. The name is the last path component of
    // the source.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.status));
        CConvRecord r(CConvRecord::kIconError, c.text, c.status);
        EXPECT_EQ(r.m_strSource, c.source);
        EXPECT_EQ(r.m_strName, c.name);
        EXPECT_EQ(r.m_progress.GetCaption(), c.caption);
        EXPECT_EQ(r.m_progress.GetPos(), c.pos);
        EXPECT_EQ(r.m_progress.m_clrBar, 0x2ED50Au);
        // Every row gets the same bar colour and maximum bar height whatever its status.
        EXPECT_EQ(r.m_progress.m_nMaxBarHeight, 150);
    }
}

TEST(ConvRecord, PathAndErrorGivenApartKeepABarInTheName) {
    // Passing the path and the message separately skips the "|" split, so the bar character stays
    // in the source and the name.
    CConvRecord r(CConvRecord::kIconError, "/v/a|b.mp4", "Conversion failed", -1);
    EXPECT_EQ(r.m_strSource, "/v/a|b.mp4");
    EXPECT_EQ(r.m_strName, "a|b.mp4");
    EXPECT_EQ(r.m_progress.GetCaption(), "Conversion failed");
}

TEST(ConvProgressCell, PositionIsLimitedToTheRangeAndSizesTheBar) {
    CXTPReportRecordItemProgress p("x");
    // Positions are clamped to the range 0 to 100, and both ends show no bar text.
    p.SetPos(150);
    EXPECT_EQ(p.GetPos(), 100);
    EXPECT_EQ(p.BarText(), "");  // a full bar carries no text
    p.SetPos(-5);
    EXPECT_EQ(p.GetPos(), 0);
    EXPECT_EQ(p.BarText(), "");

    CConvRecord row(0, "/v/clip.flv", 45);
    const auto bar = row.m_progress.BarRect({10, 20, 200, 24});
    EXPECT_EQ(bar.x, 10);
    EXPECT_EQ(bar.y, 23);
    // The bar width is the position's share of the cell width: 45% of 200 is 90.
    EXPECT_EQ(bar.width, 90);
    EXPECT_EQ(bar.height, 16);
    EXPECT_EQ(row.m_progress.BarText(), "45%");

    row.m_progress.SetRange(0, 0);  // no span: no bar rather than a division by zero
    EXPECT_EQ(row.m_progress.BarRect({0, 0, 200, 24}).width, 0);
}

}  // namespace
