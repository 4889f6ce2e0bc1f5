#pragma once
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Lays out a downloaded update in `tempFolder` (ending with "/") as the
// download leaves it: the files, both lists, "version.info" and the manifest.
// False when something could not be written.
bool StageDownloadedUpdate(const std::string& tempFolder,
                           const std::vector<std::pair<std::string, std::string>>& files,
                           const std::string& version = "2030.01.01",
                           const std::set<std::string>& executables = {});

// Ends (SIGKILL) every process of this user running the executable at
// `path` exactly, and no other.
void KillCopiesOf(const std::string& path);

// Writes a grey PNG of width x height pixels (1 bit per pixel, compressed, so
// the file stays small whatever its size on screen). False when it could not.
bool WriteLargePng(const std::string& path, unsigned width, unsigned height);

}  // namespace testsupport
