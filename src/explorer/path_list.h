#pragma once
// The ";"-separated path list that the file clipboard, drops and the file
// commands pass around: "/a.mp4;/b.avi;". Lists we build end with ";"; a
// consumer reads tokens 0, 1, 2, ... and stops at the first empty one.
#include <string>
#include <vector>

// The token `index` of `text` cut at every occurrence of `separator` (a plain
// substring search; the part after the last separator is the last token).
// Empty for a negative index or one not below the number of tokens.
std::string GetToken(const std::string& text, const std::string& separator, int index);

// The tokens of a path list up to the first empty one.
std::vector<std::string> SplitPathList(const std::string& list);

// Paths joined with a ";" after each one.
std::string JoinPathList(const std::vector<std::string>& paths);
