#pragma once
#include <functional>
#include <string>
#include <vector>

// The live shortcut table: which keys send which command. It starts as the
// program's accelerator table; the Keyboard options page changes it for the
// running program (nothing is stored). The menus show, and the window binds,
// exactly the keys of this table.
//
// Keys are written as wx accelerator strings: "Ctrl+Shift+N", "Del", "F7",
// "Alt+F4", "Ctrl+Enter".
struct Shortcut {
    std::string keys;
    int command = 0;
};

class CShortcutTable {
public:
    CShortcutTable();

    const std::vector<Shortcut>& Entries() const { return m_entries; }
    // The keys of a command in table order; empty when it has none.
    std::vector<std::string> KeysOf(int command) const;
    // The command a key sends, or 0.
    int CommandOf(const std::string& keys) const;

    // Gives the keys to the command, taking them from any other command.
    // False when the keys are empty.
    bool Assign(int command, const std::string& keys);
    // Removes one key of a command; false when the command had no such key.
    bool Remove(int command, const std::string& keys);
    void ResetAll();

    // Called after every change.
    void SetOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    static const std::vector<Shortcut>& Defaults();

private:
    void Changed();

    std::vector<Shortcut> m_entries;
    std::function<void()> m_onChange;
};

// The program's one table.
CShortcutTable& LiveShortcuts();

// Compares key texts the way the accelerator parser reads them: modifiers in
// any order and letter case ("shift+ctrl+n" is "Ctrl+Shift+N").
std::string NormalizeKeys(const std::string& keys);
