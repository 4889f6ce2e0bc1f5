/*
 * Checks the pure theme rules: the table that turns a theme index and a ribbon colour command into
 * a skin file and a colour file, the fallback colour resource, how ResolveThemeSkinFiles combines
 * stored profile keys with that table, which menu commands get a check mark, and which paths count
 * as skins worth remembering. Each test feeds fixed inputs and compares exact outputs, so a change
 * to any table row or fallback fails as a named case.
 */
#include <gtest/gtest.h>

#include "app/theme_rules.h"
#include "app/theme_skin_table.h"
#include "platform/profile_store.h"
#include "support/temp_dir.h"

using namespace testsupport;

namespace {
// The six colour command ids are consecutive, which the check-mark test relies on when it loops
// over the whole range.
constexpr int kAqua = 32806, kBlack = 32807, kBlue = 32808, kScenic = 32809, kSilver = 32810, kWhite = 32811;
}

// Themes 5 and 6 choose their files by colour, while themes 0 to 4 are shown with one colour each.
// The out-of-range themes 7, 8 and -1 all get the same LightBlue pair. Theme 5 with kWhite gives
// empty names, and an unknown colour under theme 5 gets the NormalBlue pair.
TEST(SkinTable, ThemeAndColourChooseSkinAndColourFile) {
    struct Case {
        int theme, colour;
        const char* skin;
        const char* colourFile;
    };
    const Case cases[] = {
        {0, kWhite, "WinXP.Royale.cjstyles", "NormalBlue.ini"},
        {1, kBlack, "WinXP.Royale.cjstyles", "NormalMetallic.ini"},
        {2, kAqua, "Office2007.cjstyles", "NormalBlue.ini"},
        {3, kBlue, "WinXP.Royale.cjstyles", "NormalMetallic.ini"},
        {4, kSilver, "Office2007.cjstyles", "NormalLightBlue.ini"},
        {5, kAqua, "Office2007.cjstyles", "NormalAqua.ini"},
        {5, kBlack, "Office2007.cjstyles", "NormalBlack.ini"},
        {5, kBlue, "Office2007.cjstyles", "NormalBlue.ini"},
        {5, kScenic, "Office2007.cjstyles", "LightBlue.ini"},
        {5, kSilver, "Office2007.cjstyles", "NormalSilver.ini"},
        {5, kWhite, "", ""},
        {5, 12345, "Office2007.cjstyles", "NormalBlue.ini"},
        {6, kAqua, "Office2007.cjstyles", "NormalAqua.ini"},
        {6, kBlack, "Vista.cjstyles", "NormalBlack2.ini"},
        {6, kBlue, "Office2007.cjstyles", "NormalBlue.ini"},
        {6, kScenic, "Office2007.cjstyles", "LightBlue.ini"},
        {6, kSilver, "Office2007.cjstyles", "NormalSilver.ini"},
        {6, kWhite, "Vista.cjstyles", "NormalSilver.ini"},
        {7, kBlack, "Office2007.cjstyles", "LightBlue.ini"},
        {8, kWhite, "Office2007.cjstyles", "LightBlue.ini"},
        {-1, kBlack, "Office2007.cjstyles", "LightBlue.ini"},
    };
    // Each failure message carries the theme and colour, so a broken row can be found without
    // counting cases.
    for (const Case& c : cases) {
        const ThemeSkinFiles files = SkinTableEntry(c.theme, c.colour);
        EXPECT_EQ(files.skinFile, c.skin) << c.theme << "/" << c.colour;
        EXPECT_EQ(files.colourFile, c.colourFile) << c.theme << "/" << c.colour;
    }
}

// Scenic shares the aqua resource and white shares the silver one; an unknown colour, 0 here, gets
// the black resource.
TEST(SkinTable, ColourChoosesTheBuiltInOffice2007Colours) {
    const std::pair<int, const char*> cases[] = {
        {kAqua, "OFFICE2007AQUA.INI"},     {kScenic, "OFFICE2007AQUA.INI"}, {kBlue, "OFFICE2007BLUE.INI"},
        {kSilver, "OFFICE2007SILVER.INI"}, {kWhite, "OFFICE2007SILVER.INI"}, {kBlack, "OFFICE2007BLACK.INI"},
        {0, "OFFICE2007BLACK.INI"},
    };
    for (const auto& [colour, file] : cases) EXPECT_EQ(Office2007ResourceFile(colour), file) << colour;
}

// The skin result is the styles folder joined with the table's skin name. With nothing stored, the
// defaults resolve to theme 6 in kBlack.
TEST(ResolveThemeSkinFiles, ReadsTheStoredThemeOrCustomSkin) {
    FreshHome home;
    TempDir dir;
    CProfileStore profile(dir.file("profile.ini"));
    std::string skin, colour;

    // Nothing stored: theme 6 in Black.
    ResolveThemeSkinFiles(profile, "/prog/Styles/", skin, colour);
    EXPECT_EQ(skin, "/prog/Styles/Vista.cjstyles");
    EXPECT_EQ(colour, "NormalBlack2.ini");

    profile.WriteProfileInt("MainFrame", "Theme", 5);
    profile.WriteProfileInt("MainFrame", "RibbonStyle", kWhite);
    ResolveThemeSkinFiles(profile, "/prog/Styles/", skin, colour);
    // Theme 5 with kWhite maps to empty names in the table, so only the folder prefix is left and
    // the colour is empty.
    EXPECT_EQ(skin, "/prog/Styles/");
    EXPECT_EQ(colour, "");

    // A custom skin without a path falls back to the table.
    profile.WriteProfileInt("MainFrame", "ThemesSkin", 1);
    profile.WriteProfileInt("MainFrame", "Theme", 2);
    ResolveThemeSkinFiles(profile, "/prog/Styles/", skin, colour);
    EXPECT_EQ(skin, "/prog/Styles/Office2007.cjstyles");
    EXPECT_EQ(colour, "NormalBlue.ini");

    // Once a custom path is stored, it is used exactly as given, without the styles folder, and no
    // colour file goes with it.
    profile.WriteProfileString("MainFrame", "ThemesLastSkinPath", "/home/u/skins/Dark.msstyles");
    ResolveThemeSkinFiles(profile, "/prog/Styles/", skin, colour);
    EXPECT_EQ(skin, "/home/u/skins/Dark.msstyles");
    EXPECT_EQ(colour, "");

    // Turning ThemesSkin off returns to the table even though the custom path is still stored.
    profile.WriteProfileInt("MainFrame", "ThemesSkin", 0);
    ResolveThemeSkinFiles(profile, "/prog/Styles/", skin, colour);
    EXPECT_EQ(skin, "/prog/Styles/Office2007.cjstyles");
}

// Command 32792 is checked for theme 0 and 32798 for theme 6. Theme 7 checks none of the commands,
// and turning the custom skin on clears every mark, for both theme and colour commands.
TEST(ThemeRules, CheckMarksFollowThemeAndColourUnlessACustomSkinIsOn) {
    for (int id = 32792; id <= 32798; ++id) {
        EXPECT_EQ(IsThemeCommandChecked(id, false, 6), id == 32798) << id;
        EXPECT_EQ(IsThemeCommandChecked(id, false, 0), id == 32792) << id;
        EXPECT_FALSE(IsThemeCommandChecked(id, false, 7)) << id;
        EXPECT_FALSE(IsThemeCommandChecked(id, true, 6)) << id;
    }
    // Even the largest int theme value checks nothing, including the first command.
    EXPECT_FALSE(IsThemeCommandChecked(32792, false, 0x7fffffff));
    for (int id = 32806; id <= 32811; ++id) {
        EXPECT_EQ(IsRibbonStyleCommandChecked(id, false, kBlack), id == kBlack) << id;
        EXPECT_FALSE(IsRibbonStyleCommandChecked(id, true, kBlack)) << id;
    }
}

// Command 32792 maps to theme 6 and resets the colour to kBlack. Commands 32794 and 32798 give
// themes 2 and 6 and leave the colour untouched.
TEST(ThemeRules, DefaultIsTheRibbonThemeInBlackAndOthersKeepTheColour) {
    int colour = kAqua;
    EXPECT_EQ(ThemeIndexForCommand(32792, colour), 6);
    EXPECT_EQ(colour, kBlack);
    colour = kAqua;
    EXPECT_EQ(ThemeIndexForCommand(32794, colour), 2);
    EXPECT_EQ(ThemeIndexForCommand(32798, colour), 6);
    EXPECT_EQ(colour, kAqua);
}

// Only paths whose last extension is cjstyles or msstyles, in any case, give a name: the file name
// without that extension, which may be empty. A suffix after the extension, the extension on a
// folder, or no dot at all gives nothing.
TEST(ThemeRules, OnlySkinFileTypesAreRemembered) {
    const std::pair<const char*, const char*> recorded[] = {
        {"/skins/Dark.cjstyles", "Dark"},
        {"/skins/Dark.CJSTYLES", "Dark"},
        {"/skins/Luna.MsStyles", "Luna"},
        {"/a.b/My Skin.v2.msstyles", "My Skin.v2"},
        {"/skins/.cjstyles", ""},
    };
    for (const auto& [path, name] : recorded) {
        const auto got = RecordedSkinName(path);
        ASSERT_TRUE(got.has_value()) << path;
        EXPECT_EQ(*got, name) << path;
    }
    for (const char* path : {"/skins/Dark.css", "/skins/Dark.cjstyles.bak", "/skins.cjstyles/Dark", "/skins/cjstyles",
                             "/skins/Dark_cjstyles", ""})
        EXPECT_FALSE(RecordedSkinName(path).has_value()) << path;
}
