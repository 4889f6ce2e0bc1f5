#pragma once
#include <string>

class wxWindow;

// The caption the folder-browse dialog gives itself; the commands that browse
// set it ("Create Folder" or "Send to Disk") before they call BrowseForFolder.
extern std::string g_strBrowseCaption;

// Lets the user choose a folder, starting at `startFolder`. True and the chosen
// folder (ending with "/") in `chosen` on OK; false and `chosen` untouched when
// the user cancels. `title` is the dialog's prompt.
bool BrowseForFolder(const std::string& startFolder, std::string& chosen, const std::string& title,
                     wxWindow* owner);
