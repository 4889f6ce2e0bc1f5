/*
 * Chooses the skin file and colour file for a theme and ribbon colour, either from a fixed table
 * or from the stored custom skin. ResolveThemeSkinFiles reads the Theme, RibbonStyle, ThemesSkin
 * and ThemesLastSkinPath keys of section MainFrame, using the same defaults as the settings
 * globals, and falls back to SkinTableEntry. The two-argument overload uses the program's profile
 * and skin folder.
 */
#include "app/theme_skin_table.h"

#include "platform/paths.h"
#include "platform/profile_store.h"

namespace {
constexpr int kAqua = 32806, kBlack = 32807, kScenic = 32809, kSilver = 32810, kWhite = 32811;

constexpr const char* kRoyale = "WinXP.Royale.cjstyles";
constexpr const char* kOffice2007 = "Office2007.cjstyles";
constexpr const char* kVista = "Vista.cjstyles";
}  // namespace

ThemeSkinFiles SkinTableEntry(int theme, int ribbonStyle) {
    switch (theme) {
    case 0: return {kRoyale, "NormalBlue.ini"};
    case 1: return {kRoyale, "NormalMetallic.ini"};
    case 2: return {kOffice2007, "NormalBlue.ini"};
    case 3: return {kRoyale, "NormalMetallic.ini"};
    case 4: return {kOffice2007, "NormalLightBlue.ini"};
    case 5:
        switch (ribbonStyle) {
        case kAqua: return {kOffice2007, "NormalAqua.ini"};
        case kBlack: return {kOffice2007, "NormalBlack.ini"};
        case kScenic: return {kOffice2007, "LightBlue.ini"};
        case kSilver: return {kOffice2007, "NormalSilver.ini"};
        case kWhite: return {};
        default: return {kOffice2007, "NormalBlue.ini"};
        }
    case 6:
        switch (ribbonStyle) {
        case kAqua: return {kOffice2007, "NormalAqua.ini"};
        case kBlack: return {kVista, "NormalBlack2.ini"};
        case kScenic: return {kOffice2007, "LightBlue.ini"};
        case kSilver: return {kOffice2007, "NormalSilver.ini"};
        case kWhite: return {kVista, "NormalSilver.ini"};
        default: return {kOffice2007, "NormalBlue.ini"};
        }
    // Any theme outside 0 to 6 gets the Office 2007 skin with LightBlue.ini.
    default: return {kOffice2007, "LightBlue.ini"};
    }
}

// 32806 and 32809 share the aqua file, and 32810 and 32811 share the silver one; any other colour,
// 32807 among them, gets black.
std::string Office2007ResourceFile(int ribbonStyle) {
    switch (ribbonStyle) {
    case 32806:
    case 32809: return "OFFICE2007AQUA.INI";
    case 32808: return "OFFICE2007BLUE.INI";
    case 32810:
    case 32811: return "OFFICE2007SILVER.INI";
    default: return "OFFICE2007BLACK.INI";
    }
}

// Keeps the trailing slash so that file names can be appended directly.
std::string GetSkinFolder() { return GetProgramFolder() + "Styles/"; }

void ResolveThemeSkinFiles(const CProfileStore& profile, const std::string& skinFolder,
                           std::string& skin, std::string& colourFile) {
    const int theme = profile.GetProfileInt("MainFrame", "Theme", 6);
    const int ribbonStyle = profile.GetProfileInt("MainFrame", "RibbonStyle", 32807);
    const bool customSkin = profile.GetProfileInt("MainFrame", "ThemesSkin", 0) != 0;
    const std::string customPath = profile.GetProfileString("MainFrame", "ThemesLastSkinPath", "");
    // A custom skin wins only when its stored path is non-empty; otherwise the table entry is used
    // even with ThemesSkin set. Custom skins get no colour file.
    if (customSkin && !customPath.empty()) {
        skin = customPath;
        colourFile.clear();
        return;
    }
    const ThemeSkinFiles files = SkinTableEntry(theme, ribbonStyle);
    skin = skinFolder + files.skinFile;
    colourFile = files.colourFile;
}

void ResolveThemeSkinFiles(std::string& skin, std::string& colourFile) {
    ResolveThemeSkinFiles(AppProfile(), GetSkinFolder(), skin, colourFile);
}
