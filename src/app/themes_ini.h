#pragma once
#include <optional>
#include <string>
#include <vector>

// The list of added skin files, kept in "Themes.ini" in the configuration
// folder: section "Themes", keys theme0, theme1, ... in row order, each the
// skin file's full path.
struct SkinRow {
    std::string name;  // the file name without ".msstyles" / ".cjstyles"
    std::string path;  // the full path
};

// True when the file name ends in ".msstyles" or ".cjstyles" (any case).
bool IsSkinFileName(const std::string& fileName);
// The row of a skin file's path; nothing when its name is not a skin file's.
std::optional<SkinRow> SkinRowFromPath(const std::string& path);

// GetConfigFolder() + "Themes.ini".
std::string ThemesIniPath();

// Reads theme0, theme1, ... until a key is missing or empty; values that are
// not skin files are skipped. A missing or unreadable file gives no rows.
std::vector<SkinRow> LoadSkinList(const std::string& iniPath);
// Replaces the file with the rows (written to a temporary name and renamed);
// no rows remove the file. False when it could not be written.
bool SaveSkinList(const std::string& iniPath, const std::vector<SkinRow>& rows);

// The skin files in folder (ending in "/"), and in its subfolders when asked.
// Symbolic links to folders are not entered, so the search cannot loop.
std::vector<SkinRow> SearchSkins(const std::string& folder, bool subfolders);
