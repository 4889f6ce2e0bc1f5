/*
 * Maps Theme-menu command ids to their checked state and theme index, and turns a custom skin path
 * into the name it is remembered by.
 */
#include "app/theme_rules.h"

#include <strings.h>

#include "platform/paths.h"

namespace {
constexpr int kThemeDefault = 32792;
constexpr int kRibbonBlack = 32807;
constexpr int kRibbonTheme = 6;
}  // namespace

bool IsThemeCommandChecked(int id, bool themesSkin, int theme) {
    // Widened so that a large theme value cannot overflow the sum; theme 6 checks item 32798.
    return !themesSkin && static_cast<long long>(id) == kThemeDefault + static_cast<long long>(theme);
}

bool IsRibbonStyleCommandChecked(int id, bool themesSkin, int ribbonStyle) {
    return !themesSkin && id == ribbonStyle;
}

int ThemeIndexForCommand(int id, int& ribbonStyle) {
    if (id == kThemeDefault) {
        ribbonStyle = kRibbonBlack;
        return kRibbonTheme;
    }
    return id - kThemeDefault;
}

std::optional<std::string> RecordedSkinName(const std::string& path) {
    const std::string name = GetFileNameFromPath(path);
    // The length of ".msstyles" and ".cjstyles": "Blue.cjstyles" gives "Blue", while "a.css" gives
    // nothing.
    constexpr size_t kSuffix = 9;
    if (name.size() < kSuffix) return std::nullopt;
    const char* tail = name.c_str() + name.size() - kSuffix;
    if (strcasecmp(tail, ".msstyles") != 0 && strcasecmp(tail, ".cjstyles") != 0) return std::nullopt;
    return name.substr(0, name.size() - kSuffix);
}
