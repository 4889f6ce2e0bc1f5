#pragma once
// The path of the item the user last settled on in a file list or folder
// tree (g_strCurrentPath), "$$$" before any selection. Written on the
// user-interface thread, read by the details workers.
#include <functional>
#include <string>

void SetCurrentPath(const std::string& path);
std::string GetCurrentPath();

// What stands for an item in the current path: its full path, or for an item
// without one (the Desktop, Computer, Internet) its display name, which no
// absolute path can equal.
std::string SelectionKey(const std::string& path, const std::string& displayName);

// Told of each change of the current path, on the user-interface thread (the
// details pane, which starts work for the item the selection settles on).
using CurrentPathListener = std::function<void(const std::string& path)>;
void SetCurrentPathListener(CurrentPathListener listener);
