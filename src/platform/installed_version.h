#pragma once
#include <string>

// The installed version: the first ten characters of the first line of
// "version.info" in the program folder, or "0000.00.00" when the file cannot
// be opened. Used on the user-interface thread only.

// The cache: once it holds a non-empty value the file is not read again.
extern std::string g_strProgramVersion;

std::string GetInstalledVersion();
// The same, reading "version.info" in `programFolder` (ending with "/").
std::string GetInstalledVersionFrom(const std::string& programFolder);
