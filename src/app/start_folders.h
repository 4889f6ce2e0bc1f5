#pragma once
#include <string>

class CProfileStore;

// What one explorer pane does at start: select a folder, or stay as it is.
struct PaneStartFolder {
    bool select = false;
    std::string path;  // when select
};

// The start folders of both panes; the right pane is applied first.
struct StartFolders {
    PaneStartFolder right;
    PaneStartFolder left;
};

// True when path names an existing directory entry exactly (lstat, so a
// dangling symbolic link counts). A path ending in "/" (the file system root
// among them) names no entry.
bool DirectoryEntryExists(const std::string& path);

// lastFolders != 0: right pane My Videos, left pane My Documents.
// lastFolders == 0: each pane its stored path when that entry exists, else the
// nearest folder above it that exists (the file system root aside), else
// home; its user folder when nothing was stored.
StartFolders DecideStartFolders(const std::string& rightPath, const std::string& leftPath,
                                int lastFolders, const std::string& myVideos,
                                const std::string& myDocuments, const std::string& home);

// Reads "sLeftPath", "sRightPath" and "m_bLastFolders" (into g_bLastFolders)
// from the profile and decides as above, with the user's home folder.
StartFolders ReadStartFolders(const CProfileStore& profile, const std::string& myVideos,
                              const std::string& myDocuments);
