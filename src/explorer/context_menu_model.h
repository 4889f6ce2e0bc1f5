#pragma once
// The context menu of the file list and the folder tree: the entries our
// shell offers for items or a folder's background, with the program's own
// entries added where they belong. Ids are the shell's: a chosen shell entry
// reaches the list's command hook as id - 1 once the shell has carried it out.
#include <cstdint>
#include <string>
#include <vector>

struct MenuEntry {
    int id = 0;  // 0 with no text and no sub-menu: a separator
    std::string text;
    std::vector<MenuEntry> sub;

    bool IsSeparator() const { return id == 0 && text.empty() && sub.empty(); }
    static MenuEntry Separator() { return {}; }
};
using MenuModel = std::vector<MenuEntry>;

namespace shellmenu {
// Entries of our shell (menu ids).
inline constexpr int OPEN = 1;
inline constexpr int OPEN_WITH = 2;
inline constexpr int NEW_FOLDER_SHELL = 3;  // 3 to 8 stand for the shell's New entries
inline constexpr int DELETE = 18;
inline constexpr int PROPERTIES = 20;
inline constexpr int CUT = 25;
inline constexpr int COPY = 26;
inline constexpr int PASTE_SHELL = 27;
inline constexpr int OPEN_WITH_FIRST = 100;  // one per application, up to LAST
inline constexpr int LAST_SHELL_ID = 0x7FFF;
// The program's own entries.
inline constexpr int LARGE_ICONS = 10001;
inline constexpr int SMALL_ICONS = 10002;
inline constexpr int LIST = 10003;
inline constexpr int DETAILS = 10004;
inline constexpr int SORT_NAME = 10005;
inline constexpr int SORT_TYPE = 10006;
inline constexpr int SORT_SIZE = 10007;
inline constexpr int SORT_DATE = 10008;
inline constexpr int ARRANGE = 10009;
inline constexpr int PASTE_FILES = 10027;
inline constexpr int PASTE = 10028;
inline constexpr int RENAME = 10029;
inline constexpr int REFRESH = 10050;
inline constexpr int NEW_FOLDER = 10060;
}  // namespace shellmenu

// The shell's own entries for selected items. openWith holds the names of
// the other applications for the first item (empty: no "Open With").
MenuModel ShellItemEntries(bool anyFolder, const std::vector<std::string>& openWith);
// The shell's own entries for a folder's background.
MenuModel ShellBackgroundEntries();

// The item menu: the shell's entries with "Paste" in place of the shell's
// paste when our clipboard list is not empty, and "Rename" before
// "Properties".
MenuModel BuildItemMenu(MenuModel shell, bool clipboardListNotEmpty);
// The background menu: View, Sort By, Refresh, then Paste when our clipboard
// list is not empty, then the shell's entries.
MenuModel BuildBackgroundMenu(MenuModel shell, bool clipboardListNotEmpty);

// The id a choice stands for: the shell's New entries (3 to 8) are our New
// folder.
int MapChosenCommand(int id);
// The id that reaches the command hook: id - 1 when the shell carried the
// command out, else the id itself.
inline int HookCommandId(int id, bool shellCarriedOut) { return shellCarriedOut ? id - 1 : id; }

// Finds an entry by id (also in sub-menus); nullptr when absent.
const MenuEntry* FindMenuEntry(const MenuModel& menu, int id);
