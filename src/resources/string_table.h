#pragma once
#include <span>
#include <string>

// The program's string table, keyed by its string ids (resource_ids.h).

struct StringTableEntry {
    unsigned id;
    const char* text;
};

// Every entry, in table order.
std::span<const StringTableEntry> StringTableEntries();

// The text of an id, or nullptr when the table has none. Safe on any thread.
const char* FindResourceString(unsigned id);

// Loads the text of `id` into one shared string and returns it. When the id
// has no text the shared string keeps what it held before (empty at first).
// Every call returns the same object, overwritten by the next call: copy the
// text to keep it. For the user-interface thread.
const std::string& GetResourceString(unsigned id);
