/*
 * Decides which cached strips and information files may still be used, and deletes those written
 * on an earlier local day. IsStripFresh and the purge both judge a file by the local year and day
 * of the year of its modification time. IsStripCurrentFor adds checks against the video itself.
 */
#include "explorer/thumbnail_cache.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "explorer/info_field.h"
#include "explorer/info_line_text.h"
#include "explorer/thumbnail_names.h"
#include "platform/paths.h"

namespace {

bool LocalTime(std::time_t t, std::tm& out) { return localtime_r(&t, &out) != nullptr; }

}  // namespace

bool IsThumbnailOutdated(const std::tm& modified, const std::tm& now) {
    // Example: a file modified on day 40 of a year, checked on day 41 of the same year, is
    // outdated. The same file checked on day 40 is kept.
    return modified.tm_yday < now.tm_yday || modified.tm_year < now.tm_year;
}

bool IsStripFresh(const std::string& path, std::time_t now) {
    struct stat st;
    std::tm m{}, n{};
    if (stat(path.c_str(), &st) != 0 || !LocalTime(st.st_mtime, m) || !LocalTime(now, n))
        return false;
    return m.tm_year == n.tm_year && m.tm_yday == n.tm_yday;
}

void PurgeThumbnailCache(const std::string& folder, std::time_t now) {
    std::tm today{};
    if (!LocalTime(now, today)) return;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return;
    while (const dirent* e = readdir(dir.get())) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // folder must end with "/" for this join to give a path inside it.
        const std::string path = folder + name;
        struct stat st;
        std::tm modified{};
        // lstat judges a symbolic link by its own time, and unlink then removes the link, not its
        // target.
        if (lstat(path.c_str(), &st) != 0 || !LocalTime(st.st_mtime, modified)) continue;
        // unlink leaves folders alone, as the cache's clean-up always has.
        if (IsThumbnailOutdated(modified, today)) unlink(path.c_str());
    }
}

void PurgeThumbnailCache() {
    // Each folder gets its own std::time call. Anything thrown by the folder lookups or the purges
    // stops here and never reaches the caller.
    try {
        PurgeThumbnailCache(GetThumbnailsFolder(), std::time(nullptr));
        if (const std::string spare = SpareThumbnailsFolder(); !spare.empty())
            PurgeThumbnailCache(spare, std::time(nullptr));
    } catch (...) {
    }
}

std::string SpareThumbnailsFolder() {
    const std::string temp = GetTempFolder();
    return temp.empty() ? std::string() : temp + "Thumbnails/";
}

std::string StripPathFor(const std::string& folder, const std::string& videoPath) {
    return folder + StripFileStem(GetFileStem(videoPath)) + "_s.bmp";
}

std::string InfoPathFor(const std::string& folder, const std::string& videoPath) {
    return folder + StripFileStem(GetFileStem(videoPath)) + "_s.nfo";
}

bool IsStripCurrentFor(const std::string& folder, const std::string& videoPath, std::time_t now) {
    const std::string strip = StripPathFor(folder, videoPath);
    // The checks run in order: fresh today, both statuses readable, and the video not modified
    // after the strip (equal seconds count as current). Only then is the information file read.
    struct stat video, made;
    if (!IsStripFresh(strip, now) || stat(videoPath.c_str(), &video) != 0 ||
        stat(strip.c_str(), &made) != 0 || made.st_mtime < video.st_mtime)
        return false;
    InfoFile info;
    return ReadInfoFile(InfoPathFor(folder, videoPath), info) && InfoLineNamesFile(info.line1, videoPath);
}
