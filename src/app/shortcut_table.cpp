/*
 * Keeps the running program's key-to-command table, starting from a fixed default list, and
 * compares keys through NormalizeKeys. Assign, Remove and ResetAll edit the entries and report
 * each change through the optional callback.
 */
#include "app/shortcut_table.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "resources/resource_ids.h"

namespace {
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

// Splits at '+', takes Ctrl, Control, Alt and Shift as modifiers and the last other non-empty part
// as the key, then rebuilds in Ctrl, Alt, Shift order: "shift+ctrl+n" gives "Ctrl+Shift+N".
std::string NormalizeKeys(const std::string& keys) {
    bool ctrl = false, alt = false, shift = false;
    std::string key;
    std::stringstream in(keys);
    std::string part;
    std::vector<std::string> parts;
    while (std::getline(in, part, '+')) parts.push_back(part);
    // "Ctrl++" names the plus key: an empty last part.
    if (!keys.empty() && keys.back() == '+') parts.push_back("+");
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string p = Lower(parts[i]);
        // A modifier word in the last place becomes the key itself, so "Ctrl+Shift" keeps Shift as
        // its key.
        if (i + 1 < parts.size() && (p == "ctrl" || p == "control")) ctrl = true;
        else if (i + 1 < parts.size() && p == "alt") alt = true;
        else if (i + 1 < parts.size() && p == "shift") shift = true;
        else if (!p.empty()) key = parts[i];
    }
    // With no key part, the result is an empty string, which Assign refuses.
    if (key.empty()) return {};
    std::string k = Lower(key);
    if (k == "delete") k = "del";
    if (k == "return") k = "enter";
    // Only the first character is raised: "f7" gives "F7", "delete" gives "Del", and "pagedown"
    // gives "Pagedown".
    if (k.size() == 1) k[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
    else k[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
    return std::string(ctrl ? "Ctrl+" : "") + (alt ? "Alt+" : "") + (shift ? "Shift+" : "") + k;
}

const std::vector<Shortcut>& CShortcutTable::Defaults() {
    using namespace ids;
    static const std::vector<Shortcut> table = {
        {"Alt+F4", ID_APP_EXIT},
        {"F6", ID_CONVERT_VIDEO_ON_DISK},
        {"Ctrl+Enter", ID_TOGGLE_TRANSPARENCY},
        {"F7", ID_SAVE_WEBPAGE_VIDEO},
        {"Ctrl+C", ID_EDIT_COPY},
        {"Ctrl+X", ID_EDIT_CUT},
        {"Del", ID_EDIT_DELETE},
        {"Ctrl+V", ID_EDIT_PASTE},
        {"Ctrl+A", ID_EDIT_SELECT_ALL},
        {"Ctrl+Z", ID_EDIT_UNDO},
        {"Ctrl+N", ID_FILE_NEW},
        {"Ctrl+O", ID_FILE_OPEN},
        {"Ctrl+P", ID_FILE_PRINT},
        {"Ctrl+S", ID_FILE_SAVE},
        {"F1", ID_HELP_CONTENTS},
        {"F3", IDC_CONVERT_MODE},
        {"Ctrl+Shift+N", ID_FILE_NEW_FOLDER_KEY},
    };
    return table;
}

CShortcutTable::CShortcutTable() : m_entries(Defaults()) {}

std::vector<std::string> CShortcutTable::KeysOf(int command) const {
    std::vector<std::string> keys;
    for (const auto& e : m_entries)
        if (e.command == command) keys.push_back(e.keys);
    return keys;
}

// Both sides are normalised on every call, and the first matching entry in table order wins.
int CShortcutTable::CommandOf(const std::string& keys) const {
    const std::string wanted = NormalizeKeys(keys);
    for (const auto& e : m_entries)
        if (NormalizeKeys(e.keys) == wanted) return e.command;
    return 0;
}

bool CShortcutTable::Assign(int command, const std::string& keys) {
    const std::string normal = NormalizeKeys(keys);
    if (normal.empty()) return false;
    // Any entry with these keys is removed, even one of the same command, so Assign never leaves
    // the keys on two entries. The new entry is stored normalised and appended last.
    std::erase_if(m_entries, [&](const Shortcut& e) { return NormalizeKeys(e.keys) == normal; });
    m_entries.push_back({normal, command});
    Changed();
    return true;
}

bool CShortcutTable::Remove(int command, const std::string& keys) {
    const std::string normal = NormalizeKeys(keys);
    const auto removed = std::erase_if(m_entries, [&](const Shortcut& e) {
        return e.command == command && NormalizeKeys(e.keys) == normal;
    });
    if (removed == 0) return false;
    Changed();
    return true;
}

// Fires the callback even when the table already held the defaults.
void CShortcutTable::ResetAll() {
    m_entries = Defaults();
    Changed();
}

void CShortcutTable::Changed() {
    if (m_onChange) m_onChange();
}

CShortcutTable& LiveShortcuts() {
    static CShortcutTable table;
    return table;
}
