/*
 * Holds the update check's findings as process-wide strings and flags. It fills the release
 * strings from one UpdateInfo and keeps the update's folders in a static that is built on first
 * use.
 */
#include "updater/update_globals.h"

#include "platform/maker_server.h"
#include "platform/paths.h"

std::atomic<bool> g_bInternetConnected{true};
std::atomic<bool> g_bUpdateInProgress{false};

std::string g_strUpdateDesc;  // empty: UpdateDescUrl() gives the maker's web site
std::string g_strUpdateExtraDesc = "Regular update";
std::string g_strUpdateCritical = "0";
std::string g_strUpdateStatus;
std::string g_strUpdateDate;
std::string g_strUpdateName;
std::string g_strUpdateVersion;

void SetUpdateInfo(const UpdateInfo& info) {
    g_strUpdateStatus.clear();
    g_strUpdateDesc = info.desc;
    g_strUpdateName = info.name;
    g_strUpdateExtraDesc = info.extraDesc;
    g_strUpdateVersion = info.version;
    g_strUpdateCritical = info.critical;
    g_strUpdateDate = info.date;
}

std::string UpdateDescUrl() { return g_strUpdateDesc.empty() ? MakerServerUrl("/") : g_strUpdateDesc; }

UpdaterFolders& UpdateFolders() {
    // Filled once on the first call; because a reference is returned, a caller can change the
    // folders afterwards.
    static UpdaterFolders folders{GetProgramFolder(), GetTempFolder(), GetProgramFileName()};
    return folders;
}
