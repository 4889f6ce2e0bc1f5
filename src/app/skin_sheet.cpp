/*
 * Loads a skin's style sheet and its optional colour file from disk; ComposeSkinSheet then merges
 * those colours over the built-in ones and puts the sheet after them.
 */
#include "app/skin_sheet.h"

namespace {
constexpr std::size_t kMaxSkinBytes = 1024 * 1024;
}

std::optional<SkinData> ReadSkin(const std::string& skinPath, const std::string& colourFile) {
    if (skinPath.empty() || skinPath.back() == '/') return SkinData{};
    SkinData skin;
    auto css = ReadSmallFile(skinPath, kMaxSkinBytes);
    if (!css || css->find('\0') != std::string::npos) return std::nullopt;
    skin.css = std::move(*css);
    if (!colourFile.empty()) {
        const size_t slash = skinPath.rfind('/');
        // The folder keeps its trailing slash, so "/s/x.css" gives "/s/"; a bare file name gives
        // an empty folder.
        const std::string folder = slash == std::string::npos ? std::string() : skinPath.substr(0, slash + 1);
        auto colours = LoadColourFile(folder + colourFile);
        if (!colours) return std::nullopt;
        skin.colours = std::move(*colours);
    }
    return skin;
}

std::string ComposeSkinSheet(const ColourSet& builtIn, const SkinData& skin) {
    return DefineColourLines(MergeColours(builtIn, skin.colours)) + skin.css;
}
