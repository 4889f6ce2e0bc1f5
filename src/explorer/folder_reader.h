#pragma once
// Reads a file-system folder's entries as list rows: names, kinds, sizes and
// times. Plain file-system calls only, so that any thread may read while the
// user-interface thread shows the previous rows.
#include <optional>
#include <string>
#include <vector>

#include "explorer/shell_list_base.h"

struct FolderEntries {
    bool ok = false;             // the folder could be opened
    std::vector<ShellRow> rows;  // attributes unmasked, no filter applied
};

// Every entry of `path` that the enumeration flags (shcontf) let through.
FolderEntries ReadFolderEntries(const std::string& path, unsigned enumFlags);
// The entries of `path` among `names` that exist now and pass the flags; a
// name that is gone has no row.
FolderEntries ReadFolderEntries(const std::string& path, unsigned enumFlags, const std::vector<std::string>& names);
