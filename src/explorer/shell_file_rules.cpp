/*
 * Carries out the file list's rename, new-folder and path-string rules. RenameShellItem checks the
 * name and the folders, then MoveNoReplace moves without overwriting, falling back to a plain
 * rename only for a letter-case change of the same file or a file system that refuses no-replace
 * renames. RenameErrorText turns the outcome into the message shown. The path helpers split on the
 * last "/" only.
 */
#include "explorer/shell_file_rules.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <strings.h>

#include "platform/atomic_file.h"

namespace {
// lstat counts a dangling symbolic link as present, so it is never overwritten or reused as a
// name.
bool Exists(const std::string& p) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0;
}
// The same device and inode mean both names reach one file.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return lstat(a.c_str(), &sa) == 0 && lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}
}  // namespace

RenameOutcome MoveNoReplace(const std::string& from, const std::string& to) {
    if (from == to) return {RenameResult::Unchanged, 0};
    int err = RenameNoReplace(from, to);
    if (err == 0) return {RenameResult::Done, 0};
    if (err == EEXIST) {
        // Only a letter-case change on a case-insensitive file system finds itself.
        if (strcasecmp(from.c_str(), to.c_str()) == 0 && SameFile(from, to)) {
            if (rename(from.c_str(), to.c_str()) == 0) return {RenameResult::Done, 0};
            return {RenameResult::Failed, errno};
        }
        return {RenameResult::TargetExists, EEXIST};
    }
    // EPERM with no target present is taken as a file system without no-replace renames, and the
    // plain rename runs after that check.
    if (err == EPERM && !Exists(to)) {
        // A file system without no-replace renames cannot link a folder; the
        // check leaves only a short window.
        if (rename(from.c_str(), to.c_str()) == 0) return {RenameResult::Done, 0};
        err = errno;
    }
    return {RenameResult::Failed, err};
}

RenameOutcome RenameShellItem(const std::string& path, const std::string& newName) {
    if (newName.empty()) return {RenameResult::BadName, EINVAL};
    // The comparison is exact, so "a.txt" to "A.txt" goes on as a real rename.
    if (newName == LastPathComponent(path)) return {RenameResult::Unchanged, 0};
    if (!Exists(path)) return {RenameResult::SourceGone, ENOENT};
    // The target is built from the source's folder, so newName "sub/x" moves the item into the
    // sub-folder "sub" beside it.
    const std::string target = GetFolderFromPath(path) + "/" + newName;
    const std::string leaf = LastPathComponent(target);
    // A name such as "x/" leaves an empty last part and is refused before any file-system call.
    if (leaf.empty() || leaf == "." || leaf == "..") return {RenameResult::BadName, EINVAL};
    struct stat st {};
    if (stat(GetFolderFromPath(target).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {RenameResult::NoSuchFolder, ENOENT};
    return MoveNoReplace(path, target);
}

std::string RenameErrorText(const std::string& oldName, const std::string& newName, const RenameOutcome& outcome) {
    switch (outcome.result) {
    case RenameResult::Done:
    case RenameResult::Unchanged: return {};
    case RenameResult::TargetExists:
        return "Cannot rename " + oldName + ": a file named " + newName + " already exists.";
    case RenameResult::SourceGone:
        return "Cannot rename " + oldName + ": it is no longer in this folder (moved or deleted meanwhile).";
    case RenameResult::NoSuchFolder:
        // The folder part of newName is shown, e.g. "nope/x" names the folder "nope".
        return "Cannot rename " + oldName + " to " + newName + ": there is no folder \"" +
               GetFolderFromPath(newName) + "\" here to move it into.";
    case RenameResult::BadName: return "Cannot rename " + oldName + ": \"" + newName + "\" is not a valid file name.";
    case RenameResult::Failed: break;
    }
    return "Cannot rename " + oldName + " to " + newName + ": " + std::strerror(outcome.error);
}

std::string NextNewFolderName(const std::string& folder) {
    std::string base = folder;
    if (base.empty() || base.back() != '/') base += '/';
    std::string name = "New folder";
    // Counting starts at 2, so the second name is "New folder (2)"; the loop stops at the first
    // name lstat cannot find.
    for (int n = 2; Exists(base + name); ++n) name = "New folder (" + std::to_string(n) + ")";
    return name;
}

std::string GetFolderFromPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    // A leading slash gives an empty folder too: "/etc" yields "" since its slash is at index 0.
    if (slash == std::string::npos || path == "/") return {};
    return path.substr(0, slash);
}

std::string LastPathComponent(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string NoPlayerText(const std::string& path) {
    return "\"" + LastPathComponent(path) +
           "\" cannot be played: no program that plays this type of file is installed.\n\n"
           "Install a video player, then choose Play Video again.";
}

bool IsPlayableFile(const std::string& path) {
    static const char* const kExt[] = {".3gp", ".3gpp", ".avi", ".mp4",  ".m4v", ".mpg",
                                       ".wmv", ".mp3",  ".mov", ".webm", ".flv"};
    const std::string name = LastPathComponent(path);
    // The extension runs from the last dot of the last component, so "clip.MP4" matches ".mp4" and
    // "a.b/c" has none.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    for (const char* e : kExt)
        if (strcasecmp(name.c_str() + dot, e) == 0) return true;
    return false;
}

int SlowClickRenameDelay(int doubleClickMs) {
    // With a 500 ms double-click time the delay is 500 + 125 = 625 ms; zero or negative input
    // gives 400 + 100 = 500 ms.
    const int dclick = doubleClickMs > 0 ? doubleClickMs : 400;
    return dclick + dclick / 4;
}
