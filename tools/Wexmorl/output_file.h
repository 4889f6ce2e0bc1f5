#pragma once
#include <string>

// The output of a conversion is written to a temporary file beside the target
// and moved into place only when the conversion succeeded, never over an
// existing file.

// Creates an empty temporary file (mode 0600) in the target's folder whose
// name ends in the target's extension, so ffmpeg picks the same muxer. Returns
// its path, or empty with `error` set.
std::string CreateTempBeside(const std::string& target, std::string* error);

// Moves `temp` to `target` unless something stands there already (then
// `error` is "File already exists"). Gives the file the permissions a newly
// created file of this process would have.
bool MoveIntoPlace(const std::string& temp, const std::string& target, std::string* error);

// True when both paths name the same existing file.
bool IsSameFile(const std::string& a, const std::string& b);
