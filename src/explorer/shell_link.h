#pragma once
// Shortcuts: symbolic links beside the item they point to. The desktop
// types and opens such a link as its target, whatever its own name; the list
// does the same and describes it by its target.
#include <string>

// The link Create Shortcut makes for `target`: beside it, named after it
// without its extension, with ".lnk".
std::string ShortcutPathFor(const std::string& target);

// Makes `linkPath` a symbolic link to the absolute path of `target`, placed
// atomically. An existing link there is replaced; a file or folder is never
// (EEXIST), and a link to itself is refused (ELOOP). 0 or an errno value.
int CreateShellLink(const std::string& target, const std::string& linkPath);

// The description a shortcut to `target` shows: "Shortcut to <file name>".
std::string ShortcutDescription(const std::string& target);
