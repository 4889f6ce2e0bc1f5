#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Reading the program's own data files (settings, visited sites, Themes.ini,
// conversion profiles). None of them is ever near a few hundred kilobytes; a
// file far above that is damage or something planted, and reading it whole
// would stall start and close. Such a file is renamed out of the way to
// "<name>.bad" (".bad.1" ... when that exists: never over another file), a
// message says so, and the caller goes on as if the file were missing, so its
// defaults are used and its next save writes a fresh file.

inline constexpr std::size_t kMaxDataFileBytes = 4u << 20;

enum class DataFileRead {
    Ok,        // text holds the whole file
    Missing,   // no such file
    SetAside,  // too large: renamed, text empty
    Failed,    // could not be read (or too large and could not be renamed)
};

DataFileRead ReadDataFile(const std::string& path, std::string& text,
                          std::size_t maxBytes = kMaxDataFileBytes);

// A data file that was read but could not be understood (damaged, cut short)
// is set aside the same way, with a message, so that the caller can start
// afresh and its next save is not refused for ever. True when it was renamed.
bool SetAsideDamagedDataFile(const std::string& path);

// The messages about files set aside since the last call (also written to
// standard error when they happen), for the program to show once.
std::vector<std::string> TakeSetAsideMessages();
