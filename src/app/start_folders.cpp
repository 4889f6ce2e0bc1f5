#include "app/start_folders.h"

#include <sys/stat.h>

#include "app/settings.h"
#include "platform/profile_store.h"

bool DirectoryEntryExists(const std::string& path) {
    if (path.empty() || path.back() == '/') return false;
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

namespace {

PaneStartFolder Decide(const std::string& stored, int lastFolders, const std::string& userFolder) {
    if (lastFolders != 0 || stored.empty()) return {true, userFolder};
    if (DirectoryEntryExists(stored)) return {true, stored};
    return {};
}

}  // namespace

StartFolders DecideStartFolders(const std::string& rightPath, const std::string& leftPath,
                                int lastFolders, const std::string& myVideos,
                                const std::string& myDocuments) {
    return {Decide(rightPath, lastFolders, myVideos), Decide(leftPath, lastFolders, myDocuments)};
}

StartFolders ReadStartFolders(const CProfileStore& profile, const std::string& myVideos,
                              const std::string& myDocuments) {
    const PanePaths paths = ReadPanePaths(profile);
    g_bLastFolders = profile.GetProfileInt("MainFrame", "m_bLastFolders", 0);
    return DecideStartFolders(paths.right, paths.left, g_bLastFolders, myVideos, myDocuments);
}
