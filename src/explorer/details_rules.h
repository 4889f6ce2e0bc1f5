#pragma once
#include <string>

// Decisions of the details worker that depend only on the item.

// ".3gp", ".3gpp", ".avi", ".mp4", ".m4v", ".mpg", ".wmv", ".mov", ".webm",
// ".flv", in any letter case.
bool IsVideoExtension(const std::string& extension);
bool IsVideoPath(const std::string& path);

// The path names an existing folder. The root "/" (what a drive root is here)
// does not count, as a drive root did not.
bool IsFolderPath(const std::string& path);

// How an item that is not a video is shown.
enum class ItemKind { UnlistedFolder, ListedFolder, FolderWithoutPath, File };
// `listed`: the request came with an icon (from a file list).
ItemKind ClassifyItem(const std::string& name, const std::string& path, bool listed,
                      bool isFolderPath);

// The key of a rebuild: "<path>/<name>/<conversion mode 0 or 1>".
std::string MakeDetailsKey(const std::string& path, const std::string& name, bool convertAndCopy);

// "%d items (%s)", "1 item (%s)" for one.
std::string FolderCountText(int count, const std::string& name);

// The type text of a video whose strip cannot be shown: " (video is corrupt or
// has invalid filename)" appended once, but not for code 2 (the executable was
// not found, so the video is not to blame).
// A thumbnail executable that read the video but could not store the strip
// (codes 4 and 6) gets the remark of TypeWithNotStoredRemark instead.
std::string TypeWithCorruptRemark(const std::string& type, int code);
// The type text with " (the thumbnail could not be stored)" appended once.
std::string TypeWithNotStoredRemark(const std::string& type);

// The icon-theme name of a folder without a file-system path, found by its
// display name: the desktop, the computer and the network have their own.
std::string PathlessFolderIcon(const std::string& name);

// Room for the size and date values: as wide as the widest of them needs
// (at least the usual 128 pixels), and how far the column to their right
// moves to make way.
struct FactsColumnFit {
    int width = 128;
    int shift = 0;
};
FactsColumnFit FitFactsColumn(int widestText);

// The name the pane shows for a request's name: its last path component, or
// the whole name when it is no path (a virtual folder's display name).
std::string ItemNameShown(const std::string& name);
