/*
 * Describes the main menu as a tree of MenuItem values, built once in a static and returned by
 * reference; small helpers fill in the kind of each node. MenuIconOf maps a command number to the
 * icon shown beside it, kept apart from the tree, so a caller walks MainMenu128 and asks
 * MenuIconOf about each command item.
 */
#include "resources/menu_128.h"

#include "resources/resource_ids.h"

namespace {
// A plain command: checkable stays false and it has no children.
MenuItem Cmd(int id, const char* text) { return {MenuItem::Command, id, text, {}}; }
// Same as Cmd but with checkable set; used for the view modes, the Details Pane item and every
// theme entry.
MenuItem Chk(int id, const char* text) { return {MenuItem::Command, id, text, {}, true}; }
// Separators carry id 0 and empty text, so MenuIconOf gives them 0.
MenuItem Sep() { return {MenuItem::Separator, 0, "", {}}; }
// Popups carry id 0, and their children are moved into the node, so nested Pop calls build the
// submenu tree from the inside out.
MenuItem Pop(const char* text, std::vector<MenuItem> children) {
    return {MenuItem::Popup, 0, text, std::move(children)};
}
}  // namespace

// The Theme submenu uses literal ids: 32792 to 32798 are ids::ID_THEME_FIRST to ID_THEME_LAST, and
// 32806 to 32811 are ID_RIBBON_FIRST to ID_RIBBON_LAST, so these items fall inside those ranges.
const std::vector<MenuItem>& MainMenu128() {
    using namespace ids;
    // Built on the first call from the nested initialiser list. C++ runs this initialisation once,
    // even when two threads call at the same time, and the vector lives until the program ends, so
    // the returned reference stays valid.
    static const std::vector<MenuItem> menu = {
        Pop("&File", {Cmd(ID_FILE_NEW_WINDOW, "&New Window"),
                      Pop("Create", {Cmd(ID_FILE_CREATE_FOLDER, "Folder..."),
                                     Cmd(ID_FILE_CREATE_SHORTCUT, "Shortcut")}),
                      Sep(),
                      Cmd(ID_FILE_OPEN, "&Open..."),
                      Cmd(ID_SAVE_WEBPAGE_VIDEO, "Save Webpage Video..."),
                      Cmd(ID_CONVERT_VIDEO_ON_DISK, "Convert Video on Disk..."),
                      Cmd(ID_FILE_PLAY_VIDEO, "Play Video..."),
                      Cmd(ID_FILE_BURN_DISC, "Burn CD/DVD..."),
                      Sep(),
                      Pop("Send", {Cmd(ID_SEND_TO_DISK, "Local Disk"),
                                   Cmd(ID_SEND_TO_EMAIL, "Email Recipient"),
                                   Cmd(ID_SEND_TO_PRINTER, "Printer")}),
                      Cmd(ID_FILE_PROPERTIES, "Properties..."),
                      Sep(),
                      Cmd(ID_APP_EXIT, "E&xit")}),
        Pop("&Edit", {Cmd(ID_EDIT_CUT, "Cut"),
                      Cmd(ID_EDIT_COPY, "&Copy"),
                      Cmd(ID_EDIT_PASTE, "&Paste"),
                      Cmd(ID_EDIT_DELETE, "Delete"),
                      Sep(),
                      Cmd(ID_EDIT_SELECT_ALL, "Select All")}),
        Pop("&View", {Pop("Toolbars", {Cmd(ID_VIEW_TOOLBAR, "&Toolbar"),
                                       Chk(ID_VIEW_DETAILS_PANE, "Details Pane")}),
                      Sep(),
                      Chk(ID_VIEW_LARGEICON, "Lar&ge Icons"),
                      Chk(ID_VIEW_SMALLICON, "S&mall Icons"),
                      Chk(ID_VIEW_LIST, "&List"),
                      Chk(ID_VIEW_DETAILS, "&Details"),
                      Sep(),
                      Cmd(ID_VIEW_SET_FILTER, "Set Filter..."),
                      Cmd(ID_TOGGLE_TRANSPARENCY, "Toggle Transparency")}),
        Pop("&Tools", {Pop("Theme", {Chk(32792, "Default"),
                                     Chk(32793, "Office"),
                                     Chk(32794, "Office 2003"),
                                     Chk(32795, "NativeXP"),
                                     Chk(32796, "Whidbey"),
                                     Chk(32797, "Office 2007"),
                                     Chk(32798, "Ribbon"),
                                     Sep(),
                                     Chk(32806, "Aqua"),
                                     Chk(32807, "Black"),
                                     Chk(32808, "Blue"),
                                     Chk(32809, "Scenic"),
                                     Chk(32810, "Silver"),
                                     Chk(32811, "White")}),
                       Sep(),
                       Cmd(ID_TOOLS_OPTIONS, "Options...")}),
        Pop("&Help", {Cmd(ID_HELP_CONTENTS, "&Contents and Index..."),
                      Sep(),
                      Cmd(ID_HELP_WHATS_NEW, "&What\u2019s New in Quorvane 1.2"),
                      Cmd(ID_HELP_ONLINE_SUPPORT, "Online &Support"),
                      Cmd(ID_CHECK_FOR_UPDATES, "Check for &Updates..."),
                      Sep(),
                      Cmd(ID_APP_ABOUT, "&About Quorvane...")}),
    };
    return menu;
}

// Lookup by exact command number, and anything not listed gives 0, including popups with their id
// 0. For example, ID_EDIT_CUT (57635) gives 57019, while ID_EDIT_SELECT_ALL gives 0 and shows no
// icon.
int MenuIconOf(int command) {
    using namespace ids;
    switch (command) {
        case ID_TOOLS_OPTIONS: return IDI_OPTIONS;
        case ID_SAVE_WEBPAGE_VIDEO: return 57164;
        case ID_CONVERT_VIDEO_ON_DISK: return 57913;
        case ID_CHECK_FOR_UPDATES: return 57027;
        case ID_FILE_OPEN: return 57017;
        case ID_FILE_PROPERTIES: return 57018;
        case ID_HELP_CONTENTS: return 50263;
        case ID_EDIT_CUT: return 57019;
        case ID_EDIT_COPY: return 57020;
        case ID_EDIT_PASTE: return 57021;
        case ID_TOGGLE_TRANSPARENCY: return 1016;
        case ID_FILE_PLAY_VIDEO: return 1033;
        case ID_FILE_BURN_DISC: return 1034;
        default: return 0;
    }
}
