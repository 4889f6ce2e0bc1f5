#include "explorer/file_clipboard_format.h"

#include <gtest/gtest.h>

namespace {
const std::vector<std::string> kPaths = {"/home/u/a b.mp4", "/home/u/#1 100%.avi", "/home/u/vid\xC3\xA9o.mkv",
                                         "/home/u/bad\xFF\xFE.bin"};
}

TEST(FileClipboardFormat, UriListRoundTripsAwkwardNames) {
    const std::string text = MakeUriList(kPaths);
    EXPECT_NE(text.find("file:///home/u/a%20b.mp4\r\n"), std::string::npos);
    EXPECT_NE(text.find("%231%20100%25.avi"), std::string::npos);
    EXPECT_EQ(ParseUriList(text), kPaths);
}

TEST(FileClipboardFormat, UriListSkipsCommentsAndForeignAddresses) {
    const std::string text =
        "# comment\r\nfile:///a/x.mp4\r\nhttp://example.org/v.mp4\r\nfile://otherhost/y.mp4\n"
        "file://localhost/b/z.mp4\nfile:///bad%zz\n\n";
    EXPECT_EQ(ParseUriList(text), (std::vector<std::string>{"/a/x.mp4", "/b/z.mp4"}));
}

TEST(FileClipboardFormat, GnomeCopiedFilesCopyAgainstCut) {
    const std::string copy = MakeGnomeCopiedFiles(kPaths, false);
    const std::string cut = MakeGnomeCopiedFiles(kPaths, true);
    EXPECT_EQ(copy.substr(0, 5), "copy\n");
    EXPECT_EQ(cut.substr(0, 4), "cut\n");
    for (const auto& [text, isCut] : {std::pair{copy, false}, std::pair{cut, true}}) {
        auto parsed = ParseGnomeCopiedFiles(text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->cut, isCut);
        EXPECT_EQ(parsed->paths, kPaths);
    }
    EXPECT_FALSE(ParseGnomeCopiedFiles("move\nfile:///a"));
    EXPECT_FALSE(ParseGnomeCopiedFiles(""));
}

// File managers put copied files on the clipboard as addresses and as text,
// one path a line: the addresses win, text is taken only when alone.
TEST(FileClipboardFormat, PasteReadsFileAddressesBeforeText) {
    ClipboardOffer fileManager;
    fileManager.copiedFiles = "cut\nfile:///a/x%20y.mp4\nfile:///a/z.avi";
    fileManager.uriList = "file:///a/x%20y.mp4\r\nfile:///a/z.avi\r\n";
    fileManager.text = "/a/x y.mp4\n/a/z.avi";
    EXPECT_EQ(PathListFromOffer(fileManager), "/a/x y.mp4;/a/z.avi;");

    ClipboardOffer uriOnly;
    uriOnly.uriList = "file:///a/q.mp4\r\n";
    uriOnly.text = "ignored";
    EXPECT_EQ(PathListFromOffer(uriOnly), "/a/q.mp4;");

    ClipboardOffer textOnly;
    textOnly.text = "http://example.org/v";
    EXPECT_EQ(PathListFromOffer(textOnly), "http://example.org/v");

    ClipboardOffer ours = fileManager;
    ours.pathList = "/ours.mp4;";
    EXPECT_EQ(PathListFromOffer(ours), "/ours.mp4;");

    EXPECT_EQ(PathListFromOffer({}), "");
}

// Another program's "cut" never makes our paste move; our own cut only while
// the clipboard still holds the list we wrote.
TEST(FileClipboardFormat, PasteMovesOnlyAfterOurOwnCut) {
    ClipboardOffer ours;
    ours.pathList = "/a.mp4;";
    EXPECT_TRUE(PasteMoves(true, ours, "/a.mp4;"));
    EXPECT_FALSE(PasteMoves(false, ours, "/a.mp4;"));
    EXPECT_FALSE(PasteMoves(true, ours, "/other.mp4;"));
    ClipboardOffer foreign;
    foreign.copiedFiles = "cut\nfile:///a.mp4";
    EXPECT_FALSE(PasteMoves(true, foreign, "/a.mp4;"));
}
