/*
 * Tests the explorer's rename, new-folder and path rules against a temporary folder.
 * RenameShellItem returns a RenameOutcome, and RenameErrorText turns it into the message a user
 * sees. Files are read back after each rename to prove that contents were neither lost nor
 * overwritten. NextNewFolderName looks at the folder's entries, while GetFolderFromPath and
 * IsPlayableFile are checked on path strings.
 */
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
    // The rename onto b.mp4 must fail with both contents kept. A folder with the target's name
    // counts as an existing target too.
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
    // The names differ only in case, and the rename still succeeds.
    EXPECT_EQ(RenameShellItem(clip, "clip.mp4").result, RenameResult::Done);
    EXPECT_EQ(ReadFile(dir.file("clip.mp4")), "x");
    // An empty read of the old name shows that it no longer exists under that spelling.
    EXPECT_EQ(ReadFile(clip), "");

    // Renaming to the current name is reported as Unchanged, not as TargetExists.
    EXPECT_EQ(RenameShellItem(dir.file("clip.mp4"), "clip.mp4").result, RenameResult::Unchanged);
    mkdir(dir.file("sub").c_str(), 0700);
    // A new name with a slash moves the file into an existing sub folder of the same folder.
    EXPECT_EQ(RenameShellItem(dir.file("clip.mp4"), "sub/c.mp4").result, RenameResult::Done);
    EXPECT_EQ(ReadFile(dir.file("sub/c.mp4")), "x");

}

TEST(RenameShellItem, SaysWhatIsWrongWithTheNameOrTheFile) {
    TempDir dir;
    const std::string clip = dir.write("clip.mkv", "x");
    struct Case {
        std::string path, newName;
        RenameResult result;
        std::string text;
    } cases[] = {
        {dir.file("gone.mkv"), "other.mkv", RenameResult::SourceGone,
         "Cannot rename gone.mkv: it is no longer in this folder (moved or deleted meanwhile)."},
        {clip, "neu/Größe.mkv", RenameResult::NoSuchFolder,
         "Cannot rename clip.mkv to neu/Größe.mkv: there is no folder \"neu\" here to move it into."},
        {clip, "clip.mkv/x.mkv", RenameResult::NoSuchFolder,
         "Cannot rename clip.mkv to clip.mkv/x.mkv: there is no folder \"clip.mkv\" here to move it into."},
        {clip, "sub/", RenameResult::BadName, "Cannot rename clip.mkv: \"sub/\" is not a valid file name."},
        {clip, "..", RenameResult::BadName, "Cannot rename clip.mkv: \"..\" is not a valid file name."},
    };
    // The message names only the last component of the old path. After the loop, clip.mkv is
    // checked to be untouched by all five failures.
    for (const auto& c : cases) {
        const RenameOutcome r = RenameShellItem(c.path, c.newName);
        EXPECT_EQ(r.result, c.result) << c.newName;
        EXPECT_EQ(RenameErrorText(LastPathComponent(c.path), c.newName, r), c.text);
    }
    EXPECT_EQ(ReadFile(clip), "x");
    // Once neu exists, the name that failed with NoSuchFolder succeeds, and a Done outcome has an
    // empty error text.
    mkdir(dir.file("neu").c_str(), 0700);
    const RenameOutcome moved = RenameShellItem(clip, "neu/Größe.mkv");
    EXPECT_EQ(moved.result, RenameResult::Done);
    EXPECT_EQ(RenameErrorText("clip.mkv", "neu/Größe.mkv", moved), "");
    EXPECT_EQ(ReadFile(dir.file("neu/Größe.mkv")), "x");
}

TEST(NewFolderName, TakesTheFirstFreeNumber) {
    TempDir dir;
    EXPECT_EQ(NextNewFolderName(dir.path().string()), "New folder");
    mkdir(dir.file("New folder").c_str(), 0700);
    dir.write("New folder (2)", "a file counts too");
    // A file named New folder (2) takes that number just as a folder would, so 3 is the first free
    // one. The trailing slash on the folder path changes nothing.
    EXPECT_EQ(NextNewFolderName(dir.path().string() + "/"), "New folder (3)");
}

TEST(PathRules, FolderPartAndPlayableExtensions) {
    EXPECT_EQ(GetFolderFromPath("/home/me/a.mp4"), "/home/me");
    EXPECT_EQ(GetFolderFromPath("a.mp4"), "");
    EXPECT_EQ(GetFolderFromPath("/"), "");
    // The extension is matched in any case, as M4V shows.
    EXPECT_TRUE(IsPlayableFile("/v/clip.M4V"));
    EXPECT_TRUE(IsPlayableFile("/v/clip.3gpp"));
    EXPECT_FALSE(IsPlayableFile("/v/clip.mkv"));
    // Only the last component counts, so a folder named v.mp4 does not make its content playable.
    // mkv is not in the playable set.
    EXPECT_FALSE(IsPlayableFile("/v.mp4/clip"));
}
