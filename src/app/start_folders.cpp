/*
 * Decides which folder each explorer pane selects at start from the stored pane paths and the
 * m_bLastFolders flag. ReadStartFolders loads those values from the profile and hands them to
 * DecideStartFolders, which applies the same rule to each pane.
 */
#include "app/start_folders.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "app/settings.h"
#include "platform/paths.h"
#include "platform/profile_store.h"

bool DirectoryEntryExists(const std::string& path) {
    if (path.empty() || path.back() == '/') return false;
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

namespace {

PaneStartFolder Decide(const std::string& stored, int lastFolders, const std::string& userFolder,
                       const std::string& home) {
    // Every branch selects, so no pane is ever left as it is.
    if (lastFolders != 0 || stored.empty()) return {true, userFolder};
    if (DirectoryEntryExists(stored)) return {true, stored};
    if (auto parent = NearestExistingFolderAbove(stored); !parent.empty()) return {true, parent};
    return {true, home};
}

}  // namespace

StartFolders DecideStartFolders(const std::string& rightPath, const std::string& leftPath,
                                int lastFolders, const std::string& myVideos,
                                const std::string& myDocuments, const std::string& home) {
    return {Decide(rightPath, lastFolders, myVideos, home), Decide(leftPath, lastFolders, myDocuments, home)};
}

StartFolders ReadStartFolders(const CProfileStore& profile, const std::string& myVideos,
                              const std::string& myDocuments) {
    const PanePaths paths = ReadPanePaths(profile);
    // Read directly here and stored in g_bLastFolders as a side effect of deciding.
    g_bLastFolders = profile.GetProfileInt("MainFrame", "m_bLastFolders", 0);
    std::string home = GetHomeFolder();
    // Drops one trailing slash but keeps the root: "/home/u/" gives "/home/u", while "/" stays as
    // it is.
    if (home.size() > 1 && home.back() == '/') home.pop_back();
    return DecideStartFolders(paths.right, paths.left, g_bLastFolders, myVideos, myDocuments, home);
}
