#pragma once
#include <map>
#include <optional>
#include <string>

// A colour file: INI text whose "[Colors]" section holds "name=#RRGGBB"
// lines. Comments (";" or "#") and blank lines are allowed anywhere; other
// sections are ignored. The colours become "@define-color" lines of a style
// sheet, so names are restricted to letters, digits, "_" and "-" (starting
// with a letter or "_") and values to exactly "#" and six hex digits.

// Colour name to "#rrggbb" (lower case).
using ColourSet = std::map<std::string, std::string>;

// The colours of the file's text; nothing when the text has no "[Colors]"
// section or a line of that section is not a valid name=#RRGGBB entry.
std::optional<ColourSet> ParseColourFile(const std::string& text);

// Reads and parses a colour file (at most 256 KiB); nothing when it cannot
// be read or does not parse.
std::optional<ColourSet> LoadColourFile(const std::string& path);

// "@define-color name #rrggbb;" lines, one per colour.
std::string DefineColourLines(const ColourSet& colours);

// base with every colour of over put on top.
ColourSet MergeColours(ColourSet base, const ColourSet& over);

// Reads a whole regular file of at most maxBytes; nothing otherwise.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes);
