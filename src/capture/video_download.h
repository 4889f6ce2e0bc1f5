#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// Saves the video of one web page: a direct media address as it is, else the
// video the page names, else what yt-dlp (when installed) finds. The file is
// written as "<name><ext>.part" and renamed to a name that no file has yet.
struct VideoDownloadJob {
    std::string url;     // http or https
    std::string folder;  // existing folder, ending with "/"
    std::string stem;    // safe file name without extension
    const std::atomic<bool>* cancel = nullptr;
    // Progress: file name, bytes so far, total (0: unknown).
    std::function<void(const std::string&, std::uint64_t, std::uint64_t)> onProgress;
};

struct VideoDownloadResult {
    int exitCode = 0;     // DownloaderExit
    std::string message;  // why it failed
    std::string path;     // the file written
};

VideoDownloadResult DownloadVideo(const VideoDownloadJob& job);
