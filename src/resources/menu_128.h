#pragma once
#include <vector>

// The main menu (menu 128): File, Edit, View, Tools, Help. Texts carry their
// access keys but no shortcut: the menu shows the keys of the live shortcut
// table, never keys of its own.
struct MenuItem {
    enum Kind { Command, Separator, Popup };
    Kind kind = Command;
    int id = 0;              // the program's command number (Command only)
    const char* text = "";
    std::vector<MenuItem> children;  // Popup only
    bool checkable = false;          // shows a check mark when its rule says so
};

const std::vector<MenuItem>& MainMenu128();

// The 16 by 16 icon resource a menu command shows; 0 for none.
int MenuIconOf(int command);
