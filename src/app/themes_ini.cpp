/*
 * Keeps the list of added skin files in an INI document and finds skin files on disk. Every path
 * becomes a SkinRow through SkinRowFromPath, which both the loader and the folder search use, so a
 * row's name always comes from its file name. LoadSkinList and SaveSkinList read and write the
 * same numbered keys of the "Themes" section, so a list that is saved and loaded back keeps its
 * order.
 */
#include "app/themes_ini.h"
#include "platform/data_file.h"
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>

#include "platform/ini_document.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "Themes";
// Both extensions are nine characters long, so one suffix length serves the check in
// IsSkinFileName and the name cut in SkinRowFromPath.
constexpr size_t kExtLength = 9;  // ".msstyles" and ".cjstyles"

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Key(size_t index) { return "theme" + std::to_string(index); }


}  // namespace

bool IsSkinFileName(const std::string& fileName) {
    if (fileName.size() < kExtLength) return false;
    // Only the suffix is lowered, so "Blue.MSStyles" matches.
    const std::string ext = Lower(fileName.substr(fileName.size() - kExtLength));
    return ext == ".msstyles" || ext == ".cjstyles";
}

std::optional<SkinRow> SkinRowFromPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    // With no slash the whole path is the file name; "a/b/Blue.cjstyles" gives the name "Blue".
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!IsSkinFileName(fileName)) return std::nullopt;
    return SkinRow{fileName.substr(0, fileName.size() - kExtLength), path};
}

std::string ThemesIniPath() { return GetConfigFolder() + "Themes.ini"; }

std::vector<SkinRow> LoadSkinList(const std::string& iniPath) {
    std::vector<SkinRow> rows;
    std::string text;
    if (ReadDataFile(iniPath, text) != DataFileRead::Ok) return rows;
    const IniDocument doc = IniDocument::Parse(text);
    // There is no upper bound: the first missing or empty key ends the list, so after a gap at
    // theme2 the key theme3 and any later ones are not read.
    for (size_t i = 0;; ++i) {
        const std::string* value = doc.Find(kSection, Key(i));
        if (!value || value->empty()) break;
        if (auto row = SkinRowFromPath(*value)) rows.push_back(*row);
    }
    return rows;
}

bool SaveSkinList(const std::string& iniPath, const std::vector<SkinRow>& rows) {
    // An empty list removes the file, and a file that is already gone also counts as success.
    if (rows.empty()) return ::unlink(iniPath.c_str()) == 0 || errno == ENOENT;
    const size_t slash = iniPath.rfind('/');
    if (slash != std::string::npos) EnsureFolder(iniPath.substr(0, slash + 1));
    IniDocument doc;
    // Keys are renumbered from theme0 on every save, so they have no gaps and LoadSkinList reads
    // back every row.
    for (size_t i = 0; i < rows.size(); ++i) doc.Set(kSection, Key(i), rows[i].path);
    return ReplaceFileAtomically(iniPath, doc.Serialize());
}

std::vector<SkinRow> SearchSkins(const std::string& folder, bool subfolders) {
    std::vector<SkinRow> rows;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) return rows;
    std::vector<fs::directory_entry> entries;
    // An error while stepping ends the listing but keeps the entries already read.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        entries.push_back(*it);
    }
    // Directory order is arbitrary: list in name order.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        std::error_code sec;
        // A symbolic link to a folder fails this test and the next one as well, so it is neither
        // searched nor taken as a file. A subfolder's rows go in at the place where its name
        // sorts.
        if (entry.is_directory(sec) && !entry.is_symlink(sec)) {
            if (!subfolders) continue;
            // The folder ends in "/", so the name is appended directly.
            auto inner = SearchSkins(folder + name + "/", true);
            rows.insert(rows.end(), inner.begin(), inner.end());
        } else if (!entry.is_directory(sec)) {
            if (auto row = SkinRowFromPath(folder + name)) rows.push_back(*row);
        }
    }
    return rows;
}
