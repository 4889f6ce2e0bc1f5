#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/http_client.h"

// Saves the video of one web page: a direct media address as it is, else the
// video the page names, else what yt-dlp (when installed) finds. The file is
// written under a staging name of its own, flushed to disk, and moved to a
// name that no file has yet; no existing file is opened, replaced or removed.
// A page's video addresses are tried in turn, at most this many.
inline constexpr std::size_t kMaxVideoAddressesTried = 10;

struct VideoDownloadJob {
    std::string url;     // http or https
    std::string folder;  // existing folder, ending with "/"
    std::string stem;    // safe file name without extension
    const std::atomic<bool>* cancel = nullptr;
    // Progress: the path the file is being saved as, bytes so far, total (0: unknown).
    std::function<void(const std::string&, std::uint64_t, std::uint64_t)> onProgress;
    // A transfer under the HTTP client's low-speed limit for this long has
    // stalled and fails.
    long stallSeconds = kHttpLowSpeedSeconds;
};

struct VideoDownloadResult {
    int exitCode = 0;     // DownloaderExit
    std::string message;  // why it failed
    std::string path;     // the file written
};

VideoDownloadResult DownloadVideo(const VideoDownloadJob& job);
