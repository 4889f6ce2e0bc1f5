/*
 * Flattens a menu tree into command rows named by their dotted path, then narrows those rows by a
 * case-insensitive substring. BuildCommandList cleans each caption with CleanMenuCaption and
 * recurses into pop-ups, and FilterCommands works on the rows it built.
 */
#include "app/keyboard_commands.h"

#include <cctype>

namespace {
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

std::string CleanMenuCaption(const std::string& caption) {
    std::string out;
    for (char c : caption)
        if (c != '&' && c != '.' && c != ' ') out += c;
    // The cut comes after the removals, so "&Save As...\tCtrl+S" becomes "SaveAs\tCtrl+S" and then
    // "SaveAs".
    if (const size_t tab = out.find('\t'); tab != std::string::npos) out.erase(tab);
    return out;
}

void BuildCommandList(const std::vector<MenuItem>& items, const std::string& prefix,
                      std::vector<CommandRow>& rows) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Separator) continue;
        const std::string caption = CleanMenuCaption(item.text);
        // An empty caption drops the item, and for a pop-up it drops the whole subtree.
        if (caption.empty()) continue;
        if (item.kind == MenuItem::Popup)
            BuildCommandList(item.children, prefix + caption + ".", rows);
        else if (item.id != 0)
            rows.push_back({prefix + caption, item.id});
    }
}

std::vector<CommandRow> FilterCommands(const std::vector<CommandRow>& rows,
                                       const std::string& filter) {
    const std::string wanted = Lower(filter);
    std::vector<CommandRow> out;
    for (const auto& row : rows)
        if (wanted.empty() || Lower(row.strCommand).find(wanted) != std::string::npos)
            out.push_back(row);
    return out;
}
