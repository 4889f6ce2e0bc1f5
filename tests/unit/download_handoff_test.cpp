/*
 * Checks the helpers used for a download: a file name from a window caption, a name that is safe
 * to use on disk made from any title, a check that the folder is absolute, the downloader's
 * argument list, a file path that is not yet taken, and where the download window opens, from a
 * rectangle passed through the environment. All but UniqueFilePath are pure functions and are
 * checked with tables of cases; UniqueFilePath looks at a temporary folder.
 */
#include "capture/download_handoff.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

TEST(DownloadHandoff, FileNameFromCaption) {
    const struct {
        const char* caption;
        const char* name;
    } cases[] = {
        {"My Clip - Quorvane", "My Clip"},
        {"A - B - Quorvane", "A"},
        {"Quorvane", "MyVideo"},
        {"  Quorvane  - x", "MyVideo"},
        {"[no title] - Quorvane", "[no title]"},
        {"two\r\nlines - Quorvane", "twolines"},
    };
    // The caption is cut at its first " - ", so "A - B - ..." gives "A"; if what is left, once
    // trimmed, is only the app name, "MyVideo" is used instead; CR and LF are removed, not
    // replaced.
    for (const auto& c : cases) EXPECT_EQ(FileNameFromCaption(c.caption, "Quorvane"), c.name) << c.caption;
}

TEST(DownloadHandoff, HostileTitlesBecomeSafeNames) {
    const struct {
        std::string title;
        std::string name;
    } cases[] = {
        {"../x", "_x"},
        {"a/b", "a_b"},
        {"-rf", "rf"},
        {"--help", "help"},
        {".hidden", "hidden"},
        {"say \"hi\" 'there'", "say \"hi\" 'there'"},
        {"line\nbreak\ttab", "line_break_tab"},
        {"...", "MyVideo"},
        {"", "MyVideo"},
        {"ok name", "ok name"},
        {"Part 1: Start", "Part 1 Start"},
        // Bidirectional marks would show "invoice\u202Egpj.exe" as "invoiceexe.jpg".
        {"invoice\u202Egpj.exe", "invoicegpj.exe"},
        {"\u200E\u200F\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069x", "x"},
        // The Arabic letter mark, zero-width characters and line separators
        // show nothing: two names that look alike would differ by them.
        {"Funny\u061C cat", "Funny cat"},
        {"a\u200Bb\u200Cc\u200Dd\u2060e\uFEFFf", "abcdef"},
        {"one\u2028two\u2029three", "onetwothree"},
        {"\uFEFF-\u200Brf", "rf"},
        {"keep \u2010\u20AC these", "keep \u2010\u20AC these"},
        {"c1\u0085\u009F.", "c1__."},
    };
    // Path separators and control characters, C1 controls included, become '_'; leading dashes and
    // dots are stripped, so "../x" gives "_x"; colons and invisible format characters are dropped;
    // a title with nothing left gives "MyVideo".
    for (const auto& c : cases) EXPECT_EQ(MakeSafeFileName(c.title), c.name) << c.title;

    std::string longTitle;
    // 500 two-byte UTF-8 sequences make 1000 bytes, more than the limit allows, so the cut must
    // fall between characters, and an even size proves it did.
    for (int i = 0; i < 500; ++i) longTitle += "\xC3\xA9";
    const std::string safe = MakeSafeFileName(longTitle);
    EXPECT_LE(safe.size(), kMaxSafeNameBytes);
    EXPECT_EQ(safe.size() % 2, 0u);  // whole characters only
}

TEST(DownloadHandoff, FolderMustBeAbsolute) {
    std::string shown;
    // A trailing slash is added, and shown is filled even when the folder is refused; the out
    // parameter may be left out.
    EXPECT_EQ(DownloadFolder("/home/u/Videos", &shown).value_or("-"), "/home/u/Videos/");
    EXPECT_EQ(shown, "/home/u/Videos/");
    EXPECT_FALSE(DownloadFolder("Videos", &shown));
    EXPECT_EQ(shown, "Videos/");
    EXPECT_FALSE(DownloadFolder("", &shown));
    EXPECT_EQ(shown, "");
    EXPECT_FALSE(DownloadFolder("smb://server/share"));
}

TEST(DownloadHandoff, ArgumentsAreThreeSeparateWords) {
    // Quotes and spaces pass through unchanged because each value is its own argument; the folder
    // already ends in '/', so it is joined to the name with nothing between them.
    const auto args = DownloaderArguments("http://x.example/v?a=\"1\" b", "/tmp/f/", "N \"q\"");
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0], "-pt");
    EXPECT_EQ(args[1], "3ns:http://x.example/v?a=\"1\" b");
    EXPECT_EQ(args[2], "/tmp/f/N \"q\"");
}

TEST(DownloadHandoff, UniqueFilePathNeverNamesAnExistingFile) {
    testsupport::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    // Numbering starts at (2): with v.mp4 and v (2).mp4 taken, the next free name is v (3).mp4.
    EXPECT_EQ(UniqueFilePath(folder, "v", ".mp4"), folder + "v.mp4");
    dir.write("v.mp4", "1");
    dir.write("v (2).mp4", "2");
    EXPECT_EQ(UniqueFilePath(folder, "v", ".mp4"), folder + "v (3).mp4");
}

TEST(DownloadHandoff, TheDownloadWindowOpensCentredOverTheGivenWindow) {
    // The rectangle comes through the environment: anything but four
    // integers with a size is ignored.
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,2,0,4", "a,b,c,d", "1,2,3,4x"})
        EXPECT_FALSE(ParseWindowRect(bad)) << bad;
    // The order is x, y, width, height; "1,2,0,4" was refused above because its width is zero.
    const auto over = ParseWindowRect("100,50,800,600");
    ASSERT_TRUE(over);

    const WindowRect screen{0, 0, 1280, 800};
    // The centre of the given window is (100 + 400, 50 + 300) = (500, 350), and taking away half
    // of 400 x 200 gives (300, 250).
    const WindowRect centred = CentreOver(*over, 400, 200, screen);
    EXPECT_EQ(centred.x, 300);
    EXPECT_EQ(centred.y, 250);
    // A window near an edge still opens wholly on the screen.
    const WindowRect atEdge = CentreOver({1200, 700, 100, 100}, 400, 200, screen);
    EXPECT_EQ(atEdge.x, 880);
    EXPECT_EQ(atEdge.y, 600);
}
