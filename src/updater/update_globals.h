#pragma once
#include <atomic>
#include <string>

#include "updater/update_feed.h"

// What the update check found out, read by the dialogs, the download and the
// history line (user-interface thread only, unless atomic).

// The last connection test's result.
extern std::atomic<bool> g_bInternetConnected;
// Set while a download runs and after a complete one until it is postponed.
extern std::atomic<bool> g_bUpdateInProgress;

extern std::string g_strUpdateDesc;       // a page about the update (see UpdateDescUrl)
extern std::string g_strUpdateExtraDesc;  // "Regular update"
extern std::string g_strUpdateCritical;   // "0"
extern std::string g_strUpdateStatus;
extern std::string g_strUpdateDate;
extern std::string g_strUpdateName;
extern std::string g_strUpdateVersion;

// Takes the chosen release's details into the values above.
void SetUpdateInfo(const UpdateInfo& info);

// The page about the update: g_strUpdateDesc, or the maker's web site before
// a release named one.
std::string UpdateDescUrl();

// The folders an update uses: the program folder (the updater and the public
// key), the private temporary folder and the program's file name. Filled from
// the running program on first use; a test lays out folders of its own.
struct UpdaterFolders {
    std::string programFolder;
    std::string tempFolder;
    std::string programFileName;
};
UpdaterFolders& UpdateFolders();
