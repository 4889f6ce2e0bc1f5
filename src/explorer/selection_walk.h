#pragma once
// The selection walk of a file list (Alt+F12): every tick the selection
// moves one row, down to the last row, back up to the first, and so on.

// Running, and its direction (downwards at first, kept between walks).
extern bool g_bAutoWalk;
extern bool g_nAutoWalkDirection;

// One tick: the row the selection moves to from `selectedRow`, or -1 when it
// stays this tick (nothing selected, or the walk turns at an end, flipping
// `downwards`).
int SelectionWalkStep(int selectedRow, int rowCount, bool& downwards);
