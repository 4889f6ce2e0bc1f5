#pragma once
// The file clipboard on the desktop's CLIPBOARD selection: writes a path list
// in the formats of file_clipboard_format.h and reads whatever is there.
#include <string>
#include <vector>

#include "explorer/file_clipboard_format.h"

// Puts the paths on the clipboard as addresses (as a cut for file managers
// when `cut`) and as our ";"-list. False when the clipboard cannot be opened
// or set (`error` says which).
bool WriteFileClipboard(const std::vector<std::string>& paths, bool cut, std::string& error);
// Reads the formats the clipboard offers; false when it cannot be opened.
bool ReadFileClipboard(ClipboardOffer& offer);
// The list our last write put there (empty before any).
const std::string& LastFileClipboardList();

class wxWindow;
// Drags files out of `source` (to our lists or another program), copy or
// move as the target decides; returns when the drag has ended.
void DragFiles(wxWindow* source, const std::vector<std::string>& paths);
