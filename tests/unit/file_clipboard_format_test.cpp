#include "explorer/file_clipboard_format.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Every byte a Linux file name may hold: ";" (our own list separator), "%",
// "#", spaces, a newline, CR, "?", bytes that are not UTF-8.
const std::vector<std::string> kPaths = {"/home/u/a b.mp4",          "/home/u/semi;colon.mp4",
                                         "/home/u/#1 100%.avi",      "/home/u/vid\xC3\xA9o.mkv",
                                         "/home/u/bad\xFF\xFE.bin",  "/home/u/new\nline\r.mp4",
                                         "/home/u/what?.mp4",        std::string("/home/u/") + "\x01\x7F+&=.mp4"};
}  // namespace

TEST(FileClipboardFormat, AddressesEscapeEveryByteButTheUnreservedOnes) {
    EXPECT_EQ(FileUriFromPath("/a/semi;colon #1 100%.mp4"), "file:///a/semi%3Bcolon%20%231%20100%25.mp4");
    EXPECT_EQ(FileUriFromPath("/a/new\nline\xFF.mp4"), "file:///a/new%0Aline%FF.mp4");
    EXPECT_EQ(FileUriFromPath("/A-z_0.9~/x"), "file:///A-z_0.9~/x");
    EXPECT_EQ(FileUriFromPath("relative.mp4"), "");
}

// Both address formats bring back exactly the paths that went in, one
// address a line whatever the names hold.
TEST(FileClipboardFormat, BothFormatsRoundTripAnyFileName) {
    const std::string list = MakeUriList(kPaths);
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), static_cast<long>(kPaths.size()));
    const FileUriList parsed = ParseUriList(list);
    EXPECT_EQ(parsed.paths, kPaths);
    EXPECT_TRUE(parsed.unusable.empty());

    for (bool cut : {false, true}) {
        const std::string text = MakeGnomeCopiedFiles(kPaths, cut);
        EXPECT_EQ(text.substr(0, text.find('\n')), cut ? "cut" : "copy");
        auto files = ParseGnomeCopiedFiles(text);
        ASSERT_TRUE(files);
        EXPECT_EQ(files->cut, cut);
        EXPECT_EQ(files->files.paths, kPaths);
    }
    EXPECT_FALSE(ParseGnomeCopiedFiles("move\nfile:///a"));
    EXPECT_FALSE(ParseGnomeCopiedFiles(""));
}

// Addresses other programs write: the local ones are taken, the rest are
// named with a reason instead of being dropped without a word.
TEST(FileClipboardFormat, ReadsOtherWritersAndNamesWhatItCannotUse) {
    const struct {
        const char* entry;
        const char* path;  // nullptr: unusable
    } cases[] = {
        {"file:///a/x.mp4", "/a/x.mp4"},
        {"file://localhost/b/z.mp4", "/b/z.mp4"},
        {"FILE:/c/one%20slash.mp4", "/c/one slash.mp4"},
        {"file:///d/semi;colon.mp4", "/d/semi;colon.mp4"},  // ";" is legal unescaped
        {"file:///e/%e2%82%ac.mp4", "/e/\xE2\x82\xAC.mp4"},
        {"http://example.org/v.mp4", nullptr},
        {"file://otherhost/y.mp4", nullptr},
        {"file:///bad%zz", nullptr},
        {"file:///cut%4", nullptr},
        {"file:///nul%00.mp4", nullptr},
        {"file:///frag#ment.mp4", nullptr},
        {"file:relative.mp4", nullptr},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto path = DecodeFileUri(c.entry, &why);
        if (c.path) {
            EXPECT_EQ(path, std::optional<std::string>(c.path)) << c.entry;
        } else {
            EXPECT_FALSE(path) << c.entry;
            EXPECT_FALSE(why.empty()) << c.entry;
        }
    }
    const FileUriList list = ParseUriList("# comment\r\nfile:///a/x.mp4\r\n\r\nhttp://example.org/v.mp4\n");
    EXPECT_EQ(list.paths, std::vector<std::string>{"/a/x.mp4"});
    ASSERT_EQ(list.unusable.size(), 1u);
    EXPECT_EQ(list.unusable[0].entry, "http://example.org/v.mp4");
}

// File managers put copied files on the clipboard as addresses and as text,
// one path a line: the addresses win, exactly, even over our own ";"-list;
// text is taken only when alone.
TEST(FileClipboardFormat, PasteReadsFileAddressesBeforeListAndText) {
    ClipboardOffer fileManager;
    fileManager.copiedFiles = "cut\nfile:///a/x%20y.mp4\nfile:///a/semi%3Bcolon.avi";
    fileManager.uriList = "file:///a/x%20y.mp4\r\nfile:///a/semi%3Bcolon.avi\r\n";
    fileManager.text = "/a/x y.mp4\n/a/semi;colon.avi";
    ClipboardFiles files = FilesFromOffer(fileManager);
    EXPECT_EQ(PasteSources(files), (std::vector<std::string>{"/a/x y.mp4", "/a/semi;colon.avi"}));
    EXPECT_EQ(ConversionList(files), "/a/x y.mp4;/a/semi;colon.avi;");

    ClipboardOffer ours = fileManager;
    ours.pathList = "/a/x y.mp4;/a/semi;colon.avi;";
    EXPECT_EQ(PasteSources(FilesFromOffer(ours)), PasteSources(files));

    ClipboardOffer uriOnly;
    uriOnly.uriList = "file:///a/q.mp4\r\nhttp://h/v\r\n";
    uriOnly.text = "ignored";
    files = FilesFromOffer(uriOnly);
    EXPECT_EQ(PasteSources(files), std::vector<std::string>{"/a/q.mp4"});
    EXPECT_EQ(files.unusable.size(), 1u);

    ClipboardOffer listOnly;
    listOnly.pathList = "/ours.mp4;/two.mp4;";
    EXPECT_EQ(PasteSources(FilesFromOffer(listOnly)), (std::vector<std::string>{"/ours.mp4", "/two.mp4"}));

    ClipboardOffer textOnly;
    textOnly.text = "http://example.org/v";
    files = FilesFromOffer(textOnly);
    EXPECT_FALSE(files.fromAddresses);
    EXPECT_EQ(ConversionList(files), "http://example.org/v");
    EXPECT_TRUE(files.unusable.empty());

    EXPECT_TRUE(PasteSources(FilesFromOffer({})).empty());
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

// A path whose last part is "." or ".." names a folder by way of another:
// never an item to paste, whichever way the clipboard carries it.
TEST(FileClipboardFormat, PathsEndingInADotEntryAreUnusable) {
    for (const char* path : {"/src/sub/..", "/src/sub/.", "/src/sub/../", "/src/sub/.//", "/..", "/."}) {
        EXPECT_TRUE(EndsInDotEntry(path)) << path;
        EXPECT_FALSE(DecodeFileUri(std::string("file://") + path)) << path;
    }
    for (const char* path : {"/src/sub/..a", "/src/.hidden", "/src/sub/../clip.mp4", "/src/a.", "/"})
        EXPECT_FALSE(EndsInDotEntry(path)) << path;

    ClipboardOffer text;
    text.text = "/src/sub/..;/src/ok.mp4;";
    const ClipboardFiles files = FilesFromOffer(text);
    EXPECT_EQ(PasteSources(files), std::vector<std::string>{"/src/ok.mp4"});
    ASSERT_EQ(files.unusable.size(), 1u);
    EXPECT_EQ(files.unusable[0].entry, "/src/sub/..");
}
