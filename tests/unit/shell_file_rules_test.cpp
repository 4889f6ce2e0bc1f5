#include <gtest/gtest.h>
#include <sys/stat.h>

#include "explorer/shell_file_rules.h"
#include "support/temp_dir.h"

using testsupport::ReadFile;
using testsupport::TempDir;

TEST(RenameShellItem, NeverReplacesAnExistingFile) {
    TempDir dir;
    const std::string a = dir.write("a.mp4", "A");
    const std::string b = dir.write("b.mp4", "B");
    const RenameOutcome r = RenameShellItem(a, "b.mp4");
    EXPECT_EQ(r.result, RenameResult::TargetExists);
    EXPECT_EQ(ReadFile(a), "A");
    EXPECT_EQ(ReadFile(b), "B");

    mkdir(dir.file("sub").c_str(), 0700);
    EXPECT_EQ(RenameShellItem(b, "sub").result, RenameResult::TargetExists);
    EXPECT_EQ(ReadFile(b), "B");
}

TEST(RenameShellItem, RenamesCaseOnlyChangesAndMovesIntoSubFolders) {
    TempDir dir;
    const std::string clip = dir.write("clip.MP4", "x");
    EXPECT_EQ(RenameShellItem(clip, "clip.mp4").result, RenameResult::Done);
    EXPECT_EQ(ReadFile(dir.file("clip.mp4")), "x");
    EXPECT_EQ(ReadFile(clip), "");

    EXPECT_EQ(RenameShellItem(dir.file("clip.mp4"), "clip.mp4").result, RenameResult::Unchanged);
    mkdir(dir.file("sub").c_str(), 0700);
    EXPECT_EQ(RenameShellItem(dir.file("clip.mp4"), "sub/c.mp4").result, RenameResult::Done);
    EXPECT_EQ(ReadFile(dir.file("sub/c.mp4")), "x");

    const RenameOutcome missing = RenameShellItem(dir.file("gone"), "other");
    EXPECT_EQ(missing.result, RenameResult::Failed);
    EXPECT_EQ(missing.error, ENOENT);
}

TEST(NewFolderName, TakesTheFirstFreeNumber) {
    TempDir dir;
    EXPECT_EQ(NextNewFolderName(dir.path().string()), "New folder");
    mkdir(dir.file("New folder").c_str(), 0700);
    dir.write("New folder (2)", "a file counts too");
    EXPECT_EQ(NextNewFolderName(dir.path().string() + "/"), "New folder (3)");
}

TEST(PathRules, FolderPartAndPlayableExtensions) {
    EXPECT_EQ(GetFolderFromPath("/home/me/a.mp4"), "/home/me");
    EXPECT_EQ(GetFolderFromPath("a.mp4"), "");
    EXPECT_EQ(GetFolderFromPath("/"), "");
    EXPECT_TRUE(IsPlayableFile("/v/clip.M4V"));
    EXPECT_TRUE(IsPlayableFile("/v/clip.3gpp"));
    EXPECT_FALSE(IsPlayableFile("/v/clip.mkv"));
    EXPECT_FALSE(IsPlayableFile("/v.mp4/clip"));
}
