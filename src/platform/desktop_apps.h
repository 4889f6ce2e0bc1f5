#pragma once
#include <string>
#include <vector>

// The desktop's programs for a file and its file manager.

// The names of the programs that open the file's type, the default first.
std::vector<std::string> ProgramsForFile(const std::string& path);
// Opens the file with the n-th program of ProgramsForFile; false when there
// is no such program or it could not start.
bool OpenFileWithProgram(const std::string& path, std::size_t index);

// Asks the desktop's file manager (org.freedesktop.FileManager1 on the
// session bus) to show the items' properties; false when none answers.
bool ShowItemPropertiesInFileManager(const std::vector<std::string>& paths);
