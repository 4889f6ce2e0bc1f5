#pragma once
#include <string>
#include <vector>

// Named conversion profiles: one file "<name>.dat" each in the Profiles/
// folder of the configuration folder, holding the one-line profile text.
namespace conv {

inline constexpr size_t kMaxProfileNameLength = 50;

// Position (in characters) of the first character of a profile name that is
// neither a letter, a digit nor white space; -1 when there is none.
int ContainsInvalidNameChar(const std::string& utf8Name);
// 1 to 50 characters, each a letter, digit or white space.
bool IsValidProfileName(const std::string& utf8Name);

// Profile names found in folder (ending in "/"), sorted; the folder is created
// (with parents) when missing.
std::vector<std::string> ListProfiles(const std::string& folder);
// Writes the line as folder + name + ".dat" through a temporary file, replacing
// a profile of that name. False when it could not be written.
bool SaveProfileFile(const std::string& folder, const std::string& name, const std::string& line);
// The line of a profile; empty when it cannot be read.
std::string ReadProfileFile(const std::string& folder, const std::string& name);
// Deletes a profile; a missing file is no error.
void DeleteProfileFile(const std::string& folder, const std::string& name);

}  // namespace conv
