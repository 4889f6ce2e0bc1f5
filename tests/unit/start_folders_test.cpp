/*
 * Tests how each pane's start folder is chosen. DecideStartFolders takes the stored right and left
 * paths, the last-folders setting and the user's Videos, Documents and home folders;
 * ReadStartFolders reads the paths and setting from a profile file and passes them on. With the
 * setting at 1, or nothing stored, the panes open on Videos and Documents; otherwise a stored path
 * stays if it exists, else its nearest existing folder above, else home.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "app/settings.h"
#include "app/start_folders.h"
#include "platform/profile_store.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
// Only passed through, never looked up on disk.
const std::string kVideos = "/home/u/Videos";
const std::string kDocuments = "/home/u/Documents";
const std::string kHome = "/home/u";
}  // namespace

// A stored folder that is gone gives the nearest folder above it that exists,
// or home: the pane shows a folder and its path box says which.
TEST(StartFolders, EachPaneSelectsStoredOrUserFolderOrTheNearestThatExists) {
    testsupport::TempDir dir;
    const std::string left = dir.file("Documents/old");
    const std::string right = dir.file("Videos/old");
    fs::create_directories(left);
    fs::create_directories(right);
    const std::string file = dir.write("clip.mp4", "x");
    const std::string deleted = dir.file("gone");
    const std::string dangling = dir.file("link");
    ASSERT_EQ(symlink(deleted.c_str(), dangling.c_str()), 0);
    const std::string top = dir.path().string();
    // Every expected result selects its path.
    auto to = [](const std::string& p) { return PaneStartFolder{true, p}; };

    struct Case {
        const char* name;
        std::string rightPath, leftPath;
        int lastFolders;
        PaneStartFolder right, left;
    } cases[] = {
        {"home folders, stored paths ignored", right, left, 1, to(kVideos), to(kDocuments)},
        {"home folders, nothing stored", "", "", 1, to(kVideos), to(kDocuments)},
        {"last folders, nothing stored", "", "", 0, to(kVideos), to(kDocuments)},
        {"last folders, both exist", right, left, 0, to(right), to(left)},
        {"last folders, left deleted", right, deleted, 0, to(right), to(top)},
        {"last folders, a deleted tree", left + "/gone/deeper", right + "/gone", 0, to(left), to(right)},
        {"last folders, the root is not found", "/", left, 0, to(kHome), to(left)},
        {"last folders, nothing above exists", "/nowhere/at/all", "relative/path", 0, to(kHome), to(kHome)},
        {"last folders, trailing slash names the folder above", right + "/", left, 0, to(right), to(left)},
        {"last folders, a file and a dangling link are entries", file, dangling, 0, to(file),
         to(dangling)},
    };
    // A missing left path moves to the temporary folder above it, a deleted tree to its deepest
    // existing folder, while "/", paths with nothing above them and relative paths give home; an
    // existing file or a dangling link is kept as stored.
    for (const Case& c : cases) {
        const StartFolders f =
            DecideStartFolders(c.rightPath, c.leftPath, c.lastFolders, kVideos, kDocuments, kHome);
        EXPECT_EQ(f.right.select, c.right.select) << c.name;
        EXPECT_EQ(f.right.path, c.right.path) << c.name;
        EXPECT_EQ(f.left.select, c.left.select) << c.name;
        EXPECT_EQ(f.left.path, c.left.path) << c.name;
    }
}

TEST(StartFolders, ReadsThePathsAndTheChoiceFromTheProfile) {
    testsupport::TempDir dir;
    const std::string path = dir.write("Quorvane.ini",
                                       "[MainFrame]\nsLeftPath=" + dir.path().string() +
                                           "\nsRightPath=/nowhere\nm_bLastFolders=0\n");
    // Set to 1 first so the check shows reading stores the profile's 0 in the global.
    g_bLastFolders = 1;
    // HOME ends in a slash, yet the missing right path falls back to kHome without one.
    testsupport::ScopedEnv home("HOME", kHome + "/");
    StartFolders f = ReadStartFolders(CProfileStore(path), kVideos, kDocuments);
    EXPECT_EQ(g_bLastFolders, 0);
    EXPECT_EQ(f.right.path, kHome);
    EXPECT_EQ(f.left.path, dir.path().string());

    // A profile file that does not exist gives the user folders.
    f = ReadStartFolders(CProfileStore(dir.file("empty.ini")), kVideos, kDocuments);
    EXPECT_EQ(f.right.path, kVideos);
    EXPECT_EQ(f.left.path, kDocuments);
}
