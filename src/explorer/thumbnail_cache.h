#pragma once
#include <ctime>
#include <string>

// The cache of strips and information files in the thumbnail folder: files
// are valid on the local day they were written.

// True when a file modified at `modified` (local time) is from before `now`'s
// day: an earlier day of the year, or an earlier year.
bool IsThumbnailOutdated(const std::tm& modified, const std::tm& now);

// The strip exists, its status can be read and it was modified today (local
// time, same year and day of the year as `now`).
bool IsStripFresh(const std::string& path, std::time_t now);

// Deletes the outdated entries of `folder` (which ends with "/"). Entries
// whose status cannot be read and entries that cannot be deleted, such as
// sub-folders, are left alone. Never throws.
void PurgeThumbnailCache(const std::string& folder, std::time_t now);
// The same for the program's thumbnail folder and the present moment; run once
// at start-up.
void PurgeThumbnailCache();

// Where the thumbnail executable stores a strip the thumbnail folder cannot
// take (a read-only or full disk): "Thumbnails/" in the program's temporary
// folder; empty when there is none.
std::string SpareThumbnailsFolder();

// The strip and information file of a video in `folder`: stem + "_s.bmp" /
// "_s.nfo", the stem cut to fit a file name (StripFileStem).
std::string StripPathFor(const std::string& folder, const std::string& videoPath);
std::string InfoPathFor(const std::string& folder, const std::string& videoPath);

// The strip and information file in `folder` may be shown for `videoPath`
// without running the thumbnail executable again: the strip is fresh, not
// older than the video, and the information file names this very video (two
// videos with the same stem share the file names).
bool IsStripCurrentFor(const std::string& folder, const std::string& videoPath, std::time_t now);
