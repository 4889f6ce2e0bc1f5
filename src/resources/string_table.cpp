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
};

const std::unordered_map<unsigned, const char*>& Index() {
    static const std::unordered_map<unsigned, const char*> index = [] {
        std::unordered_map<unsigned, const char*> m;
        for (const auto& e : kStrings) m.emplace(e.id, e.text);
        return m;
    }();
    return index;
}

}  // namespace

std::span<const StringTableEntry> StringTableEntries() { return kStrings; }

const char* FindResourceString(unsigned id) {
    auto it = Index().find(id);
    return it == Index().end() ? nullptr : it->second;
}

const std::string& GetResourceString(unsigned id) {
    static std::string shared;
    if (const char* text = FindResourceString(id)) shared = text;
    return shared;
}
