#include "explorer/shell_link.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempDir;

TEST(ShellLink, NamedBesideTheItemWithoutItsExtension) {
    EXPECT_EQ(ShortcutPathFor("/v/clip.mp4"), "/v/clip.lnk");
    EXPECT_EQ(ShortcutPathFor("/v/My Folder/"), "/v/My Folder.lnk");
    EXPECT_EQ(ShortcutPathFor("/v/clip.lnk"), "/v/clip.lnk");
}

TEST(ShellLink, CreatesReplacesLinksOnlyAndRefusesItself) {
    TempDir t;
    t.write("v/clip.mp4", "clip");
    t.write("v/other.mp4", "other");
    const std::string link = ShortcutPathFor(t.file("v/clip.mp4"));
    ASSERT_EQ(CreateShellLink(t.file("v/clip.mp4"), link), 0);
    EXPECT_EQ(fs::read_symlink(link), t.file("v/clip.mp4"));
    EXPECT_EQ(ReadFile(link), "clip");
    // An existing link is replaced.
    ASSERT_EQ(CreateShellLink(t.file("v/other.mp4"), link), 0);
    EXPECT_EQ(ReadFile(link), "other");
    // A link made for the link itself is refused and the link stays.
    EXPECT_EQ(CreateShellLink(link, ShortcutPathFor(link)), ELOOP);
    EXPECT_EQ(ReadFile(link), "other");
    // A regular file or folder at the link path is never replaced.
    t.write("v/data.lnk", "keep");
    EXPECT_EQ(CreateShellLink(t.file("v/clip.mp4"), t.file("v/data.lnk")), EEXIST);
    EXPECT_EQ(ReadFile(t.file("v/data.lnk")), "keep");
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(t.file("v"))) n += !e.path().filename().string().empty();
    EXPECT_EQ(n, 4u);  // no working names left behind
}

// A shortcut is described by its target's own name, however the link holds it.
TEST(ShellLink, DescriptionNamesTheTarget) {
    const std::pair<const char*, const char*> cases[] = {
        {"/videos/clip.mp4", "Shortcut to clip.mp4"},
        {"clip.mp4", "Shortcut to clip.mp4"},
        {"../other/clip.mp4", "Shortcut to clip.mp4"},
        {"/videos/Holiday/", "Shortcut to Holiday"},
    };
    for (const auto& [target, text] : cases) EXPECT_EQ(ShortcutDescription(target), text) << target;
}
