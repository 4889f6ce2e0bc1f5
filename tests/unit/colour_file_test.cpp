/*
 * Tests the skin colour path. ParseColourFile turns the [Colors] section of an INI-style text into
 * a map from name to value, and DefineColourLines renders that map as "@define-color" lines.
 * ReadSmallFile reads a file only when it fits under a byte cap. ReadSkin loads a skin sheet plus
 * an optional colour file from the same folder, and ComposeSkinSheet puts the merged colour
 * definitions ahead of the sheet text. The last test walks the theme skin table and checks the
 * shipped files against each other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "app/colour_file.h"
#include "app/skin_sheet.h"
#include "app/theme_skin_table.h"
#include "support/temp_dir.h"

using namespace testsupport;

TEST(ColourFile, BecomesDefineColourLines) {
    // The parser tolerates comment lines starting with ";" or "#", blank lines, CRLF endings,
    // blanks around keys and values, and other sections such as [Info]. The repeated toolbar_bg
    // key keeps its later value, and the output is ordered by name, so caption-fg comes before
    // toolbar_bg.
    const auto colours = ParseColourFile(
        "; a comment\n"
        "[Info]\nname=Blue theme\n"
        "[Colors]\r\n"
        "  toolbar_bg = #A0B1C2 \r\n"
        "# another comment\n\n"
        "caption-fg=#000000\n"
        "toolbar_bg=#0a0b0c\n");
    ASSERT_TRUE(colours.has_value());
    EXPECT_EQ(DefineColourLines(*colours),
              "@define-color caption-fg #000000;\n"
              "@define-color toolbar_bg #0a0b0c;\n");
}

TEST(ColourFile, BadFilesGiveNothing) {
    const char* bad[] = {
        "",
        "toolbar_bg=#ffffff\n",                     // no [Colors] section
        "[Colors]\ntoolbar_bg=#fffff\n",            // five digits
        "[Colors]\ntoolbar_bg=red\n",               // a name, not a value
        "[Colors]\ntoolbar_bg=#gggggg\n",
        "[Colors]\ntoolbar_bg #ffffff\n",           // no "="
        "[Colors]\n=#ffffff\n",
        "[Colors]\n9bg=#ffffff\n",
        "[Colors]\nbg;} window{color:red=#ffffff\n",  // would break out of the sheet
        "[Colors]\nbg=#ffffff; } window { x: y\n",
        "[Colors\nbg=#ffffff\n",
    };
    // Each text must be rejected as a whole rather than parsed in part, and the streamed text
    // names the case that failed.
    for (const char* text : bad) EXPECT_FALSE(ParseColourFile(text).has_value()) << text;
    // The section name matches in any case, and a [Colors] section with no entries still parses.
    EXPECT_TRUE(ParseColourFile("[colors]\n").has_value());
}

TEST(ReadSmallFile, ReadsWholeFilesUpToTheCapAndNothingAbove) {
    TempDir dir;
    // The pattern below puts a digit every 997 bytes, so a reader that dropped, repeated or
    // reordered a chunk would not return the same text.
    const std::size_t cap = 40000;  // more than one read of the file
    const struct { const char* name; std::size_t size; bool read; } cases[] = {
        {"empty", 0, true}, {"small", 7, true}, {"at-cap", cap, true}, {"over-cap", cap + 1, false},
    };
    for (const auto& c : cases) {
        std::string text(c.size, 'a');
        for (std::size_t i = 0; i < text.size(); i += 997) text[i] = static_cast<char>('0' + i % 10);
        dir.write(c.name, text);
        // The cap is inclusive: the 40000-byte file is read, the 40001-byte file gives no value,
        // and an empty file gives an empty string rather than nothing.
        const auto got = ReadSmallFile(dir.file(c.name), cap);
        ASSERT_EQ(got.has_value(), c.read) << c.name;
        if (got) {
            EXPECT_EQ(*got, text) << c.name;
        }
    }
}

TEST(SkinSheet, ColourFileOverridesBuiltInColoursBeforeTheSheet) {
    TempDir dir;
    const std::string skin = dir.write("Styles/Test.cjstyles", "toolbar { color: @fg; }\n");
    dir.write("Styles/Colours.ini", "[Colors]\nfg=#112233\n");
    // The colour file name is looked up in the skin's own folder, here Styles/.
    const auto loaded = ReadSkin(skin, "Colours.ini");
    ASSERT_TRUE(loaded.has_value());
    // The colour file overrides built-in values of the same name, so fg becomes #112233. Built-ins
    // it lacks, such as bg, remain. The definitions come sorted by name and precede the sheet
    // text.
    EXPECT_EQ(ComposeSkinSheet({{"fg", "#ffffff"}, {"bg", "#000000"}}, *loaded),
              "@define-color bg #000000;\n@define-color fg #112233;\ntoolbar { color: @fg; }\n");

    // A skin without a colour file keeps the built-in colours.
    const auto alone = ReadSkin(skin, "");
    ASSERT_TRUE(alone.has_value());
    EXPECT_TRUE(alone->colours.empty());
}

TEST(SkinSheet, UnreadableSkinOrBadColourFileLoadsNothingAndAFolderIsNoSkin) {
    TempDir dir;
    const std::string skin = dir.write("Test.cjstyles", "toolbar {}\n");
    dir.write("Bad.ini", "[Colors]\nfg=blue\n");
    // A binary file is not accepted as a sheet.
    dir.write("Binary.msstyles", std::string("MZ\0\0\x90", 5));
    EXPECT_FALSE(ReadSkin(dir.file("Missing.cjstyles"), "").has_value());
    EXPECT_FALSE(ReadSkin(skin, "Bad.ini").has_value());
    EXPECT_FALSE(ReadSkin(skin, "Missing.ini").has_value());
    EXPECT_FALSE(ReadSkin(dir.file("Binary.msstyles"), "").has_value());
    EXPECT_FALSE(ReadSkin(dir.path().string(), "").has_value());  // a folder without the "/"

    // An empty path, or a folder path ending in "/", means no skin: the result exists but is
    // empty, and the named colour file is not read, even though it is bad.
    for (const std::string& none : {std::string(), dir.path().string() + "/"}) {
        const auto empty = ReadSkin(none, "Bad.ini");
        ASSERT_TRUE(empty.has_value());
        EXPECT_TRUE(empty->css.empty());
        EXPECT_TRUE(empty->colours.empty());
    }
}

// Every skin and colour file the table names is shipped and parses, and the
// built-in colours define every colour a shipped skin uses, so no skin
// refers to an undefined colour.
TEST(ShippedStyles, TableFilesExistParseAndDefineEveryColourTheSkinsUse) {
    // Themes 0 to 8 are combined with each of the six colour values 32806 to 32811. The sets drop
    // file names that several table entries share.
    const std::string folder = SourceDir() + "/src/resources/Styles/";
    std::set<std::string> skins, colourFiles;
    for (int theme = 0; theme <= 8; ++theme)
        for (int colour = 32806; colour <= 32811; ++colour) {
            const ThemeSkinFiles files = SkinTableEntry(theme, colour);
            if (!files.skinFile.empty()) skins.insert(files.skinFile);
            if (!files.colourFile.empty()) colourFiles.insert(files.colourFile);
        }
    std::set<std::string> used;
    // Captures the name after each "@", which is the form a sheet uses to refer to a colour.
    const std::regex reference("@([A-Za-z_][A-Za-z0-9_-]*)");
    for (const std::string& skin : skins) {
        const auto loaded = ReadSkin(folder + skin, "");
        ASSERT_TRUE(loaded.has_value()) << skin;
        for (std::sregex_iterator it(loaded->css.begin(), loaded->css.end(), reference), end; it != end; ++it)
            used.insert((*it)[1]);
    }
    // Guards against a vacuous pass, since with no references found the checks below would prove
    // nothing.
    EXPECT_FALSE(used.empty());
    for (const std::string& file : colourFiles) EXPECT_TRUE(LoadColourFile(folder + file).has_value()) << file;
    // Each colour value's built-in file must define every name any skin refers to, so switching
    // colour cannot leave a reference undefined.
    for (int colour = 32806; colour <= 32811; ++colour) {
        const std::string file = Office2007ResourceFile(colour);
        const auto builtIn = LoadColourFile(folder + file);
        ASSERT_TRUE(builtIn.has_value()) << file;
        for (const std::string& name : used) EXPECT_TRUE(builtIn->count(name)) << file << " lacks " << name;
    }
}
