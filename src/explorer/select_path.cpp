#include "explorer/select_path.h"

#include <strings.h>

// Turns typed text into an item list: a parsable path wins, then the first special folder whose
// display name matches regardless of letter case, else nothing.
std::optional<IdList> ResolveSelectPath(const ShellNamespace& ns, const std::string& text) {
    if (text.empty()) return std::nullopt;
    if (auto list = ns.Parse(text)) return list;
    for (const IdList& special : ns.SpecialFolders())
        if (strcasecmp(ns.DisplayName(special).c_str(), text.c_str()) == 0) return special;
    return std::nullopt;
}
