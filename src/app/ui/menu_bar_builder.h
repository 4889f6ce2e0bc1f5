#pragma once

class wxMenuBar;

// The main menu bar from the menu table, with wx ids for the command numbers.
wxMenuBar* BuildMenuBar();
