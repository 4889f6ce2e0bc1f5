#pragma once
#include <cstddef>
#include <string>

// How line 1 of an information file writes its values. The thumbnail
// executable writes the line with these, and the details pane reads the
// video's path back with them, so both always agree.

// A value as written: control characters and "|" become blanks, and a blank
// after a comma goes, so the value can neither end its field nor start a line.
std::string InfoValueText(const std::string& value);

// The video's path as written after "File: ": as a value, with every field
// key inside it made harmless ("File:" becomes "File;"), cut to its last
// `room` bytes on a character boundary.
std::string InfoPathText(const std::string& path, std::size_t room);

// True when `line1` (the line as read, with or without its line end) names
// `videoPath` as its file: the information is about this very video and not
// about another one with the same stem.
bool InfoLineNamesFile(const std::string& line1, const std::string& videoPath);
