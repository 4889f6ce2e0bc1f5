#pragma once
// The width of the file list's Modified column.
class wxWindow;

// At least `minimum`, and wide enough for the longest date and time the
// user's locale writes there (its widest day and month names) in the list's
// font, so no date is cut.
int ModifiedColumnWidth(const wxWindow& list, int minimum);
