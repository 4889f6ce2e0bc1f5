#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/http_client.h"
#include "updater/update_feed.h"

// The download of an update's files, in feed order, each checked against its
// SHA-256 before it takes its name. Every file goes into the private
// temporary folder, every one but the updater listed in the two list files;
// once all of them are verified the updater takes its place in the program
// folder (keeping the old one's mode), then "version.info", the manifest the
// updater checks again and what a later start needs to offer the install.

inline constexpr std::uint64_t kUnannouncedFileMaxBytes = 2ull << 30;  // 2 GiB

struct UpdateDownloadPlan {
    std::vector<UpdateFile> files;
    std::string version;          // written to "version.info"
    UpdateInfo info;              // the release's details, kept for a later start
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
// partial file. A download that does not complete changes nothing in the
// program folder.
UpdateDownloadOutcome DownloadUpdateFiles(
    const UpdateDownloadPlan& plan, const std::atomic<bool>* cancel,
    const std::function<void(const UpdateDownloadProgress&)>& onProgress = {});

// Removes the part files that downloads killed earlier left in the temporary
// folder and, of the update's own names, in the program folder. Part files a
// running download holds stay.
void RemoveAbandonedUpdateDownloads(const std::string& programFolder, const std::string& tempFolder,
                                    const std::string& programFileName);

// "Downloading file <name> <kb> kb / <kb> kb\nFile: <n> of <count>".
std::string DownloadProgressText(const UpdateDownloadProgress& p);

// "The download of <name> stopped: <reason>." for the download dialog.
std::string DownloadStoppedText(const std::string& name, const std::string& reason);

// The message shown when a file fails; a reason, when known, ends it.
std::string DownloadFailedText(const std::string& updateName, const std::string& url,
                               const std::string& downloadPageUrl, const std::string& reason = {});
