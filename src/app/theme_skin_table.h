#pragma once
#include <string>

class CProfileStore;

// The skin file and colour file of a theme index and Office 2007 colour.
// Both are bare file names; both are empty for the combination that loads no
// skin at all (theme 5 with White).
struct ThemeSkinFiles {
    std::string skinFile;
    std::string colourFile;
};

// The skin table: theme index (0 to 7; any other index looks like 7) and
// colour command id (32806 Aqua ... 32811 White) to skin and colour file.
ThemeSkinFiles SkinTableEntry(int theme, int ribbonStyle);

// The built-in Office 2007 colours the colour command selects: 32806 and
// 32809 "OFFICE2007AQUA.INI", 32808 "OFFICE2007BLUE.INI", 32810 and 32811
// "OFFICE2007SILVER.INI", 32807 and any other value "OFFICE2007BLACK.INI".
std::string Office2007ResourceFile(int ribbonStyle);

// The folder of the skin files: the program folder + "Styles/".
std::string GetSkinFolder();

// The skin of the stored settings, for a moment when the main window does not
// exist yet. Reads "Theme" (6), "RibbonStyle" (32807), "ThemesSkin" (0) and
// "ThemesLastSkinPath" (empty) of section "MainFrame". A custom skin that is
// on and has a path gives that path and no colour file; otherwise the skin is
// skinFolder + the table's skin file with the table's colour file (for the
// combination without a skin: skinFolder alone and no colour file).
void ResolveThemeSkinFiles(const CProfileStore& profile, const std::string& skinFolder,
                           std::string& skin, std::string& colourFile);
// The same on the application's profile and GetSkinFolder().
void ResolveThemeSkinFiles(std::string& skin, std::string& colourFile);
