#pragma once
#include <functional>
#include <string>
#include <vector>

// The start-up check that the FFmpeg libraries are installed.

// The versioned names of the FFmpeg libraries the build found, in check order.
std::vector<std::string> FfmpegLibraryNames();

// True only when every FFmpeg library loads; stops at the first that does not.
bool AreFfmpegLibrariesPresent();

// The same check over `libraries` with `canLoad`, in order, stopping at the
// first failure, whose name goes to `failed` (emptied when all load).
bool AreFfmpegLibrariesPresent(const std::vector<std::string>& libraries,
                               const std::function<bool(const std::string&)>& canLoad,
                               std::string* failed = nullptr);
