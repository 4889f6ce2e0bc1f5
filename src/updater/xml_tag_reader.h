#pragma once
#include <string>

// `text` without leading and trailing blanks (space, tab, CR, LF, VT, FF).
std::string TrimBlanks(const std::string& text);
