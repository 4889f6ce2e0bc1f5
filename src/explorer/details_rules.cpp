/*
 * Decides how the details pane treats an item: whether it is a video, a folder, or a folder
 * without a path, plus the texts, keys, icon names and column widths it shows. IsFolderPath asks
 * the file system through stat, so its answer for the same path can change between calls.
 */
#include "explorer/details_rules.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "explorer/thumbnail_names.h"
#include "platform/paths.h"

bool IsVideoExtension(const std::string& extension) {
    static const char* const kVideo[] = {".3gp", ".3gpp", ".avi", ".mp4", ".m4v",
                                         ".mpg", ".wmv",  ".mov", ".webm", ".flv"};
    // The extension is lowered on a copy so ".MP4" matches ".mp4"; the cast to unsigned char keeps
    // tolower defined for bytes above 127.
    std::string lower = extension;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(std::begin(kVideo), std::end(kVideo),
                       [&](const char* v) { return lower == v; });
}

bool IsVideoPath(const std::string& path) { return IsVideoExtension(GetFileExtension(path)); }

bool IsFolderPath(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (p.empty() || p == "/") return false;
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

ItemKind ClassifyItem(const std::string& name, const std::string& path, bool listed,
                      bool isFolderPath) {
    if (!name.empty()) {
        // A name with a colon as its second character and no path counts as a folder when
        // unlisted: "C:" with an empty path gives UnlistedFolder, while "C" falls through to the
        // later checks.
        if (!listed && (isFolderPath || (name.size() > 1 && name[1] == ':' && path.empty())))
            return ItemKind::UnlistedFolder;
        if (listed && isFolderPath) return ItemKind::ListedFolder;
        // A nonempty name that is neither folder case and has no path is a pathless folder; an
        // empty name always ends as File.
        if (path.empty()) return ItemKind::FolderWithoutPath;
    }
    return ItemKind::File;
}

std::string MakeDetailsKey(const std::string& path, const std::string& name, bool convertAndCopy) {
    // For path "/a", name "b.mp4" and conversion on, the key is "/a/b.mp4/1".
    return path + "/" + name + "/" + (convertAndCopy ? "1" : "0");
}

std::string FolderCountText(int count, const std::string& name) {
    return std::to_string(count) + (count == 1 ? " item (" : " items (") + name + ")";
}

std::string TypeWithCorruptRemark(const std::string& type, int code) {
    static const std::string kRemark = "(video is corrupt or has invalid filename)";
    // The video was read; only its thumbnail could not be written.
    if (code == kThumbnailUnwritable || code == kThumbnailStoredAside) return TypeWithNotStoredRemark(type);
    // Code 2 and a type that already carries the remark are returned unchanged, so repeated calls
    // never append the remark twice.
    if (code == 2 || type.find(kRemark) != std::string::npos) return type;
    return type + " " + kRemark;
}

std::string TypeWithNotStoredRemark(const std::string& type) {
    static const std::string kRemark = "(the thumbnail could not be stored)";
    if (type.find(kRemark) != std::string::npos) return type;
    return type + " " + kRemark;
}

std::string PathlessFolderIcon(const std::string& name) {
    if (name == "Desktop") return "user-desktop";
    if (name == "Computer") return "computer";
    if (name == "Internet") return "network-workgroup";
    return "folder";
}

FactsColumnFit FitFactsColumn(int widestText) {
    constexpr int kUsual = 128, kPadding = 6;
    FactsColumnFit fit;
    // With widestText 150 the width is 156 and the shift 28; with 100 the usual 128 stays and the
    // shift is 0.
    fit.width = std::max(kUsual, widestText + kPadding);
    fit.shift = fit.width - kUsual;
    return fit;
}

std::string ItemNameShown(const std::string& name) {
    return name.find('/') == std::string::npos ? name : GetFileNameFromPath(name);
}
