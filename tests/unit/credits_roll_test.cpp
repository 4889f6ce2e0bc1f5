/*
 * Checks the credits roll helpers: parsing of the roll's lines ("S:" space, "B:" bitmap,
 * "font:colour:text"), the built-in roll and its total height, the overlay's row colours and their
 * scaling, and one pixel of frame composition. It also checks scroll wrapping and the start and
 * stop of CCreditsThread. The pure functions are checked against numbers worked out by hand. The
 * thread tests set a one-hour first-frame pause, so the thread draws one frame and must then be
 * stopped while it waits.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/credits_roll.h"
#include "app/credits_thread.h"

TEST(CreditsRoll, LineParser) {
    const CreditLine space = ParseCreditLine("S:360");
    EXPECT_EQ(space.kind, CreditLine::Space);
    EXPECT_EQ(space.space, 360);
    EXPECT_EQ(ParseCreditLine("Sx42").space, 42);  // the second character is skipped
    EXPECT_EQ(ParseCreditLine("S:").space, 0);

    const CreditLine bmp = ParseCreditLine("B:LOGO");
    EXPECT_EQ(bmp.kind, CreditLine::Bitmap);
    EXPECT_EQ(bmp.bitmapName, "LOGO");

    const CreditLine text = ParseCreditLine("01:05:Hello world");
    EXPECT_EQ(text.kind, CreditLine::Text);
    EXPECT_EQ(text.font, 1);
    EXPECT_EQ(text.colour, 5);
    EXPECT_EQ(text.text, "Hello world");

    const CreditLine keep = ParseCreditLine("02:-1:again");
    EXPECT_EQ(keep.colour, -1);
    EXPECT_EQ(keep.text, "again");
    EXPECT_TRUE(ParseCreditLine("00:02:").text.empty());
    // Out-of-range indexes never reach the font or colour tables.
    EXPECT_EQ(ParseCreditLine("07:09:x").font, 0);
    EXPECT_EQ(ParseCreditLine("07:09:x").colour, -1);
}

TEST(CreditsRoll, BuiltInRollStartsBelowTheViewAndEndsWithThirtyPixels) {
    // The roll opens with a space as tall as the 360-pixel view, so it starts below it, and closes
    // with 30 pixels. Every line between is text in colour 2, so with all fonts 10 high the total
    // is 360 + 30 plus 10 per text line. A bitmap line takes its height from the callback, 33
    // here.
    const auto lines = BuildCreditLines(360);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "S:360");
    EXPECT_EQ(lines.back(), "S:30");
    std::vector<CreditLine> parsed;
    for (const auto& l : lines) {
        parsed.push_back(ParseCreditLine(l));
        if (parsed.back().kind == CreditLine::Text) {
            EXPECT_EQ(parsed.back().colour, 2) << l;
        }
    }
    EXPECT_EQ(parsed[1].font, 1);
    const int texts = static_cast<int>(lines.size()) - 2;
    EXPECT_EQ(GetTotalHeight(parsed, {10, 10, 10}, nullptr), 390 + 10 * texts);
    EXPECT_EQ(GetTotalHeight({ParseCreditLine("B:X")}, {1, 1, 1},
                             [](const std::string&) { return 33; }),
              33);
}

// In a 360-high overlay, rows are white up to row 95 and fade to black by row 200. They stay black
// to row 339, are grey 125 from 340 to 351, then lighten towards 205 at row 359.
TEST(CreditsRoll, OverlayRows) {
    struct Case {
        int row;
        CreditsRgb colour;
    } cases[] = {
        {0, {255, 255, 255}},   {94, {255, 255, 255}},  {95, {255, 255, 255}},
        {96, {253, 255, 255}},  {199, {47, 49, 49}},    {200, {0, 0, 0}},
        {339, {0, 0, 0}},       {340, {125, 125, 125}}, {351, {125, 125, 125}},
        {352, {145, 145, 145}}, {359, {205, 205, 205}},
    };
    for (const auto& c : cases) EXPECT_EQ(OverlayRowColour(c.row, 360), c.colour) << c.row;
}

TEST(CreditsRoll, AtTwiceTheScaleEachOverlayRowTakesTwoRows) {
    const RgbImage overlay = MakeOverlay(3, 360, 2);
    ASSERT_EQ(overlay.width, 6);
    ASSERT_EQ(overlay.height, 720);
    for (int row : {0, 96, 199, 200, 340, 352, 359})
        for (int half : {0, 1}) EXPECT_EQ(overlay.At(5, 2 * row + half), OverlayRowColour(row, 360)) << row;
}

// The expected values follow background AND (overlay OR roll). For example, a black overlay over
// roll row 1 (0,0,255) gives 0, 0 and 255 & 200 = 200. At scroll position 3, the roll's height,
// the background comes through unchanged.
TEST(CreditsRoll, OnePixelComposition) {
    // A white overlay hides the roll, a black one shows it, a grey one fades it.
    RgbImage background(1, 1, 200), roll(1, 3, 0), frame;
    roll.Set(0, 0, {50, 50, 50});
    roll.Set(0, 1, {0, 0, 255});
    RgbImage white(1, 1, 255), black(1, 1, 0), grey(1, 1, 125);

    ComposeFrame(background, white, roll, 0, frame);
    EXPECT_EQ(frame.At(0, 0), (CreditsRgb{200, 200, 200}));
    ComposeFrame(background, black, roll, 0, frame);
    EXPECT_EQ(frame.At(0, 0), (CreditsRgb{50 & 200, 50 & 200, 50 & 200}));
    ComposeFrame(background, black, roll, 1, frame);
    EXPECT_EQ(frame.At(0, 0), (CreditsRgb{0, 0, 200}));
    ComposeFrame(background, grey, roll, 0, frame);
    EXPECT_EQ(frame.At(0, 0).r, 200 & (125 | 50));
    // Past the roll's end nothing is shown.
    ComposeFrame(background, black, roll, 3, frame);
    EXPECT_EQ(frame.At(0, 0), (CreditsRgb{200, 200, 200}));
}

// Going up, the position wraps to 0 after height − 1; going down from 0, it wraps to the height
// itself, 500.
TEST(CreditsRoll, ScrollWrapsAtTheRollHeight) {
    EXPECT_EQ(NextScrollPos(180, 1, 500), 181);
    EXPECT_EQ(NextScrollPos(499, 1, 500), 0);
    EXPECT_EQ(NextScrollPos(0, -1, 500), 500);
}

// The hour-long pause holds the thread after its first frame. Stop must still end it within 5 s,
// with exactly one frame drawn and the scroll position at 181.
TEST(CreditsThread, DrawsFramesAndStopsDuringTheFirstPause) {
    std::atomic<int> frames{0};
    CCreditsThread thread(RgbImage(4, 4, 255), RgbImage(4, 400, 255), [&](const RgbImage& f) {
        EXPECT_EQ(f.width, 4);
        frames++;
    });
    thread.m_firstFramePause = std::chrono::hours(1);
    ASSERT_TRUE(thread.Start());
    while (frames == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto start = std::chrono::steady_clock::now();
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(thread.m_nScrollPos, 181);
}

// At scale 2 the position after the first frame is 362, twice the 181 seen at scale 1.
TEST(CreditsThread, AtTwiceTheScaleTheRollStartsAndMovesInTheScreensPixels) {
    std::atomic<int> frames{0};
    CCreditsThread thread(RgbImage(8, 8, 255), RgbImage(8, 800, 255), [&](const RgbImage& f) {
        EXPECT_EQ(f.width, 8);
        EXPECT_EQ(f.height, 8);
        frames++;
    }, 2);
    thread.m_firstFramePause = std::chrono::hours(1);
    ASSERT_TRUE(thread.Start());
    while (frames == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    thread.Stop();
    EXPECT_EQ(thread.m_nScrollPos, 362);
}
