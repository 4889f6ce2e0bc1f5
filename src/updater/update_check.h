#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "updater/update_feed.h"

// The network part of an update check: fetch the feed and its detached
// signature, check the signature against the key in the program folder, pick
// the newest release and compare it with the installed version.

struct UpdateCheckSettings {
    std::string feedUrl;           // MakerServerUrl(makerserver::kUpdateFeed)
    std::string tempFolder;        // where "info.xml" is stored (ends with "/")
    std::string programFolder;     // holds the public key (ends with "/")
    std::string installedVersion;  // GetInstalledVersion()
    std::string programFileName;   // tells the updater's name
    const std::atomic<bool>* cancel = nullptr;
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
};

enum class UpdateCheckOutcome {
    NoUpdate,
    Available,      // ordinary or critical ("1") update
    Passive,        // critical "-1"
    PassiveNoNote,  // critical "-2"
    Problem,
    NoKey,          // the program folder holds no maker's key to check the feed with
    Cancelled,
};

struct UpdateCheckResult {
    UpdateCheckOutcome outcome = UpdateCheckOutcome::Problem;
    std::string problem;  // the reason, for the problem dialog
    UpdateInfo info;      // of the chosen release (Available, Passive*)
    std::vector<UpdateFile> files;
};

// Blocks until the check ends; call it off the user-interface thread. It
// first removes what killed downloads left behind.
UpdateCheckResult RunUpdateCheck(const UpdateCheckSettings& settings);

// Empty when the files can be downloaded and installed: safe distinct names and
// a SHA-256 for each; else the reason.
std::string UpdateFilesProblem(const std::vector<UpdateFile>& files);
