#pragma once
#include <optional>
#include <string>

#include "app/colour_file.h"

// A skin as loaded from disk: the style sheet text of the skin file and the
// colours of its colour file. Both empty for "no skin".
struct SkinData {
    std::string css;
    ColourSet colours;
};

// Reads a skin file (a GTK style sheet of at most 1 MiB, no NUL bytes) and
// the colour file of that name in the skin file's folder (none when
// colourFile is empty). An empty skin path, or one that names a folder
// (ends with "/"), is "no skin". Nothing when the skin file or the colour
// file cannot be read or the colour file does not parse.
std::optional<SkinData> ReadSkin(const std::string& skinPath, const std::string& colourFile);

// The sheet to apply: one "@define-color" line per colour (the built-in
// colours, overridden by the skin's colour file), then the skin's sheet.
std::string ComposeSkinSheet(const ColourSet& builtIn, const SkinData& skin);
