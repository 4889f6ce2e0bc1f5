/*
 * Tests the list of remembered skins kept in an ini file. Loading reads its numbered theme keys in
 * order, saving writes a list back and removes the file when the list is empty, and searching
 * walks a styles folder tree for skin files. Each test builds real files in a TempDir and checks
 * both the returned rows and what is left on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/themes_ini.h"
#include "support/temp_dir.h"

using testsupport::ReadFile;
using testsupport::TempDir;

// Keys are read as theme0, theme1 and so on until one is missing, so theme4 after the gap is never
// seen. theme1 is not a skin type and is skipped without ending the scan, which leaves two rows.
TEST(ThemesIni, ReadingStopsAtTheFirstMissingKeyAndSkipsOtherFiles) {
    TempDir dir;
    const std::string ini = dir.write("Themes.ini",
                                      "[Themes]\n"
                                      "theme0=/skins/Luna.MSSTYLES\n"
                                      "theme1=/skins/aero.theme\n"
                                      "theme2=/skins/Dark.cjstyles\n"
                                      "theme4=/skins/Late.cjstyles\n");
    const auto rows = LoadSkinList(ini);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Luna");
    EXPECT_EQ(rows[0].path, "/skins/Luna.MSSTYLES");
    EXPECT_EQ(rows[1].name, "Dark");

    // theme2 is missing, so theme3 is never read and only two rows load.
    const std::string gap = dir.write("Gap.ini", "[Themes]\ntheme0=/a/A.cjstyles\ntheme1=/a/B.cjstyles\n"
                                                 "theme3=/a/D.cjstyles\n");
    EXPECT_EQ(LoadSkinList(gap).size(), 2u);
    EXPECT_TRUE(LoadSkinList(dir.file("missing.ini")).empty());
}

// The Config folder does not exist yet, so saving must create it.
TEST(ThemesIni, WritesRowsInOrderAndRemovesTheFileWhenEmpty) {
    TempDir dir;
    const std::string ini = dir.file("Config/Themes.ini");
    const std::vector<SkinRow> rows = {{"B", "/x/B.msstyles"}, {"A", "/y/A.cjstyles"}};
    ASSERT_TRUE(SaveSkinList(ini, rows));
    const auto back = LoadSkinList(ini);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].path, "/x/B.msstyles");
    EXPECT_EQ(back[1].path, "/y/A.cjstyles");
    EXPECT_NE(ReadFile(ini).find("[Themes]"), std::string::npos);

    // A shorter list leaves no stale keys behind.
    ASSERT_TRUE(SaveSkinList(ini, {rows[1]}));
    EXPECT_EQ(LoadSkinList(ini).size(), 1u);

    // An empty list deletes the file instead of writing an empty section.
    ASSERT_TRUE(SaveSkinList(ini, {}));
    EXPECT_FALSE(std::filesystem::exists(ini));
    EXPECT_TRUE(SaveSkinList(ini, {}));  // nothing to remove is no error
    // No temporary files are left beside it.
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("Config")));
}

// The recursive search skips readme.txt, and the expected order, deepest file first, is part of
// the check. A non-recursive search finds only the one top-level skin, and a missing folder gives
// an empty result.
TEST(ThemesIni, SearchFindsSkinsInSubfoldersWithoutFollowingLinkedFolders) {
    TempDir dir;
    dir.write("Styles/Office2007.cjstyles", "x");
    dir.write("Styles/readme.txt", "x");
    dir.write("Styles/More/Vista.CJSTYLES", "x");
    dir.write("Styles/More/Deep/Luna.msstyles", "x");
    // A link back up would loop forever if followed.
    std::filesystem::create_directory_symlink(dir.file("Styles"), dir.file("Styles/More/loop"));

    const auto all = SearchSkins(dir.file("Styles") + "/", true);
    std::vector<std::string> names;
    for (const auto& r : all) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Luna", "Vista", "Office2007"}));
    EXPECT_EQ(SearchSkins(dir.file("Styles") + "/", false).size(), 1u);
    EXPECT_TRUE(SearchSkins(dir.file("none") + "/", true).empty());
}
