/*
 * Holds the string table as a constant array and answers lookups through a hash index built from
 * it on first use. FindResourceString returns pointers to the array's string literals, which live
 * for the whole program. GetResourceString copies a hit into one shared string.
 */
#include "resources/string_table.h"

#include <unordered_map>

#include "resources/resource_ids.h"

namespace {

// Append new entries at the end; an id appears once.
constexpr StringTableEntry kStrings[] = {
    {ids::IDR_MAINFRAME, "Quorvane\n\nQuorvane\n\n\nQuorvane.Document\nQuorvane Document"},
    {ids::IDS_APP_TITLE, "Quorvane"},
    {ids::IDS_PANE_CONVERSION, "Video Conversion Settings"},
    {ids::IDS_PANE_DETAILS, "File Properties"},
    {ids::IDS_CONFIRM_EXIT, "Do you really want to exit?"},
    {ids::IDS_CUSTOMIZE_NEW_MENU, "New Menu"},
    {ids::IDS_CUSTOMIZE_ALL_COMMANDS, "All Commands"},
    {ids::IDS_CUSTOMIZE_BUILTIN_MENUS, "Built-in Menus"},
    {ids::IDD_PAGE_GENERAL, "General"},
    {ids::IDD_PAGE_KEYBOARD, "Keyboard"},
    {ids::IDD_PAGE_THEME, "Themes and Skins"},
    {ids::IDD_PAGE_CLOAKING, "Cloaking Device"},
    {ids::IDD_PAGE_UPDATER, "Updates"},
    {ids::IDS_THEME_DEFAULT, "Default"},
    {ids::IDS_THEME_OFFICE, "Office"},
    {ids::IDS_THEME_OFFICE2003, "Office 2003"},
    {ids::IDS_THEME_NATIVEXP, "NativeXP"},
    {ids::IDS_THEME_WHIDBEY, "Whidbey"},
    {ids::IDS_THEME_OFFICE2007, "Office 2007"},
    {ids::IDS_THEME_RIBBON_AQUA, "Ribbon - Aqua"},
    {ids::IDS_THEME_RIBBON_BLACK, "Ribbon - Black"},
    {ids::IDS_THEME_RIBBON_BLUE, "Ribbon - Blue"},
    {ids::IDS_THEME_RIBBON_SCENIC, "Ribbon - Scenic"},
    {ids::IDS_THEME_RIBBON_SILVER, "Ribbon - Silver"},
    {ids::IDS_THEME_RIBBON_WHITE, "Ribbon - White"},
    {ids::IDS_UPDATE_DOWNLOADING_FILE, "Downloading file"},
    {ids::IDS_UPDATE_DOWNLOADING, "Downloading"},
    {ids::IDS_UPDATE_INSTALLED_OK, " Successfully installed."},
    {ids::IDS_UPDATE_INSTALLED_ON, "Installed on:"},
    {ids::IDS_UPDATE_STATUS, "Status"},
    {ids::IDS_UPDATE_CONNECTION_PROBLEM, "Connection problem"},
    {ids::IDS_ALERT_AVAILABLE, "A new customer alert is available."},
};

// The lambda builds the index once, on the first call. C++ runs that initialisation only once even
// under concurrent calls, and nothing changes the index afterwards, so lookups may come from any
// thread. emplace keeps the first text of an id: a repeated id would lose its later text.
const std::unordered_map<unsigned, const char*>& Index() {
    static const std::unordered_map<unsigned, const char*> index = [] {
        std::unordered_map<unsigned, const char*> m;
        for (const auto& e : kStrings) m.emplace(e.id, e.text);
        return m;
    }();
    return index;
}

}  // namespace

// The span views the constexpr array itself, in declaration order, without copying it.
std::span<const StringTableEntry> StringTableEntries() { return kStrings; }

const char* FindResourceString(unsigned id) {
    auto it = Index().find(id);
    return it == Index().end() ? nullptr : it->second;
}

const std::string& GetResourceString(unsigned id) {
    static std::string shared;
    // Only a hit overwrites the shared string. After GetResourceString(131) gives "File
    // Properties", a call for an id the table lacks returns "File Properties" again.
    if (const char* text = FindResourceString(id)) shared = text;
    return shared;
}
