#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/http_client.h"
#include "updater/update_feed.h"

// The download of an update's files, in feed order, each checked against its
// SHA-256 before it takes its name: the updater goes into the program folder,
// every other file into the private temporary folder, listed in the two list
// files; then "version.info" and the manifest the updater checks again.

inline constexpr std::uint64_t kUnannouncedFileMaxBytes = 2ull << 30;  // 2 GiB

struct UpdateDownloadPlan {
    std::vector<UpdateFile> files;
    std::string version;          // written to "version.info"
    std::string programFolder;    // ends with "/"
    std::string tempFolder;       // ends with "/"
    std::string programFileName;  // tells which file is the updater
    long connectTimeoutMs = 15000;
    long fileTimeoutMs = 60L * 60 * 1000;
    // A file that arrives slower than this over the window fails with "the
    // server stopped sending".
    long lowSpeedBytes = kHttpLowSpeedBytes;
    long lowSpeedSeconds = kHttpLowSpeedSeconds;
};

struct UpdateDownloadProgress {
    int fileNumber = 0;           // 1-based
    int fileCount = 0;
    std::string name;             // bare name of the current file
    std::int64_t fileBytes = 0;   // of the current file
    std::int64_t fileSize = 0;    // announced
    std::int64_t bytesDone = 0;   // over all files
    std::int64_t totalBytes = 0;  // sum of the announced sizes
};

enum class UpdateDownloadResult {
    Complete,
    Failed,      // a file failed (failedIndex, error)
    Cancelled,   // the cancel flag was set
    Rejected,    // a file did not match its checksum: nothing of it was kept
    NotAllowed,  // nothing was downloaded: folder not writable, bad names or sums
};

struct UpdateDownloadOutcome {
    UpdateDownloadResult result = UpdateDownloadResult::Failed;
    int failedIndex = -1;
    std::string error;
};

// Blocks until the download ends. `onProgress` is called on the calling
// thread after each block. Cancelling stops within one block and leaves no
// partial file.
UpdateDownloadOutcome DownloadUpdateFiles(
    const UpdateDownloadPlan& plan, const std::atomic<bool>* cancel,
    const std::function<void(const UpdateDownloadProgress&)>& onProgress = {});

// "Downloading file <name> <kb> kb / <kb> kb\nFile: <n> of <count>".
std::string DownloadProgressText(const UpdateDownloadProgress& p);

// "The download of <name> stopped: <reason>." for the download dialog.
std::string DownloadStoppedText(const std::string& name, const std::string& reason);

// The message shown when a file fails; a reason, when known, ends it.
std::string DownloadFailedText(const std::string& updateName, const std::string& url,
                               const std::string& downloadPageUrl, const std::string& reason = {});
