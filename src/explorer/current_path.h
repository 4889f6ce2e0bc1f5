#pragma once
// The path of the item the user last settled on in a file list or folder
// tree (g_strCurrentPath), "$$$" before any selection. Written on the
// user-interface thread, read by the details workers.
#include <string>

void SetCurrentPath(const std::string& path);
std::string GetCurrentPath();
