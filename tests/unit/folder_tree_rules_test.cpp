#include "explorer/folder_tree_rules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "support/temp_dir.h"

using testsupport::TempDir;

// A folder is left out of the tree only beside an archive file of its own
// name with ".zip" added.
TEST(FolderTreeRules, AFolderBesideItsOwnArchiveFileIsLeftOut) {
    TempDir t;
    t.write("Clips.zip", "PK");
    std::filesystem::create_directories(t.path() / "Album.zip");
    t.write("Other.ZIP", "PK");
    t.write("Tape.zip.part", "PK");
    ASSERT_EQ(symlink("Clips.zip", t.file("Linked.zip").c_str()), 0);
    ASSERT_EQ(symlink("nowhere.zip", t.file("Broken.zip").c_str()), 0);
    const std::string folder = t.path().string();
    struct Case { const char* name; bool hidden; } cases[] = {
        {"Clips", true},      // Clips.zip is a file
        {"Linked", true},     // a link to a file counts as the file
        {"Album", false},     // Album.zip is a folder
        {"Other", false},     // the extension is ".zip" exactly
        {"Tape", false},      {"Tape.zip", false}, {"Broken", false}, {"Alone", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HiddenBesideItsArchive(folder, c.name), c.hidden) << c.name;
    EXPECT_TRUE(HiddenBesideItsArchive(folder + "/", "Clips"));
    EXPECT_FALSE(HiddenBesideItsArchive("", "Clips"));
}

TEST(FolderTreeRules, NamesSortWithoutRegardToCaseThenByBytes) {
    std::vector<std::string> names = {"beta", "Alpha", "alpha", "Gamma", "Album.zip", "Album", "_x", "10", "9"};
    std::sort(names.begin(), names.end(), FolderNameLess);
    EXPECT_EQ(names, (std::vector<std::string>{"10", "9", "_x", "Album", "Album.zip", "Alpha", "alpha", "beta",
                                               "Gamma"}));
}
