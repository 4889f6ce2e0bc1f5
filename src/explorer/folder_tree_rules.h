#pragma once
// Which folders the folder tree lists, and in which order.
#include <string>

// True when the folder `name` of `parentFolder` stands beside an archive of
// its own name, "<name>.zip", that is not a folder: the tree leaves such a
// folder out (it is the archive's unpacked twin).
bool HiddenBesideItsArchive(const std::string& parentFolder, const std::string& name);

// The tree's order of folder names: by name without regard to letter case,
// names equal that way by their bytes.
bool FolderNameLess(const std::string& a, const std::string& b);
