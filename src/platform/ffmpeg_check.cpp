/*
 * Checks in order that each FFmpeg library named by the build configuration loads, through
 * CanLoadLibrary or a given loader, and stops at the first failure.
 */
#include "platform/ffmpeg_check.h"

#include "build_config.h"
#include "platform/library_loader.h"

std::vector<std::string> FfmpegLibraryNames() {
    return {std::begin(build_config::kFfmpegLibraries), std::end(build_config::kFfmpegLibraries)};
}

bool AreFfmpegLibrariesPresent() {
    return AreFfmpegLibrariesPresent(FfmpegLibraryNames(), CanLoadLibrary);
}

bool AreFfmpegLibrariesPresent(const std::vector<std::string>& libraries,
                               const std::function<bool(const std::string&)>& canLoad,
                               std::string* failed) {
    // Emptied up front, so it stays empty when every library loads.
    if (failed) failed->clear();
    for (const auto& name : libraries) {
        if (!canLoad(name)) {
            if (failed) *failed = name;
            return false;
        }
    }
    return true;
}
