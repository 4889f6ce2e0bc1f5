#pragma once
// "Burn to Disc": find a writer, stage the files, then xorriso appends them
// as a new session while a progress window pulses. The staging folder is
// emptied whenever the burn ends, however it ends.
#include <string>
#include <vector>

class wxWindow;

// 0 written, 1 failed or cancelled, 2 no writer, no xorriso or nothing to
// write. Nothing is staged unless a writer was found and chosen.
int BurnFilesWithDialog(wxWindow* parent, const std::vector<std::string>& paths);
