#pragma once
#include <string>
#include <utility>
#include <vector>

// The categories of the Customize commands page: one per menu of the main
// menu (its commands, sub-menus included), then "All Commands", "Built-in
// Menus" and "New Menu".
struct CustomizeCategory {
    std::string name;
    std::vector<std::pair<int, std::string>> commands;  // command number, text without "&"
};

std::vector<CustomizeCategory> BuildCustomizeCategories();
