#pragma once
#include <string>

// Loads a GTK3 style sheet for the whole screen at the given priority level
// (0 the program's base look, 1 a skin on top of it), replacing the sheet
// loaded before at that level. False, and the look left as it was, when the
// sheet does not parse.
bool ApplyScreenStyleSheet(const std::string& css, int level);
