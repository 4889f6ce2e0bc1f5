#pragma once
#include <string>
#include <vector>

#include "resources/menu_128.h"

// The rows of the Keyboard options page: every command of the menu bar by its
// dotted name ("File.Open", "Tools.Theme.Office2003").
struct CommandRow {
    std::string strCommand;
    int nCommandID = 0;
};

// Removes every "&", "." and blank, then cuts the text at a tab.
std::string CleanMenuCaption(const std::string& caption);

// Appends the rows of items in menu order: pop-ups recurse with their cleaned
// caption and "." added to the prefix; items whose cleaned caption is empty,
// separators and items without a command number add nothing.
void BuildCommandList(const std::vector<MenuItem>& items, const std::string& prefix,
                      std::vector<CommandRow>& rows);

// The rows whose name contains the filter, ignoring letter case; all rows for
// an empty filter.
std::vector<CommandRow> FilterCommands(const std::vector<CommandRow>& rows,
                                       const std::string& filter);
