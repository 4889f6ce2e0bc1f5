#pragma once
#include <optional>
#include <string>

// Rules of the Theme menu: commands 32792 to 32798 ("Default", "Office",
// "Office 2003", "NativeXP", "Whidbey", "Office 2007", "Ribbon") and the
// colour commands 32806 to 32811 (Aqua, Black, Blue, Scenic, Silver, White).

// No theme item is checked while a custom skin is on; otherwise the item
// 32792 + theme (theme 6 checks "Ribbon", 0 "Default", 7 none).
bool IsThemeCommandChecked(int id, bool themesSkin, int theme);

// No colour item is checked while a custom skin is on; otherwise the item
// whose id is the colour.
bool IsRibbonStyleCommandChecked(int id, bool themesSkin, int ribbonStyle);

// The theme index a theme command applies. "Default" (32792) is the Ribbon
// theme 6 in Black: it sets ribbonStyle to 32807. The others are id - 32792.
int ThemeIndexForCommand(int id, int& ribbonStyle);

// What a loaded custom skin is remembered as: the file name without its last
// nine characters when they are ".msstyles" or ".cjstyles" in any case;
// nothing for any other name (such a skin is shown but not remembered).
std::optional<std::string> RecordedSkinName(const std::string& path);
