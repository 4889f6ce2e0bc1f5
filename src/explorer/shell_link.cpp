/*
 * Makes shortcuts as symbolic links that hold the target's absolute, lexically normalized path,
 * and derives their names and descriptions from the target once trailing slashes are removed. A
 * new link is first made under a temporary name in the link's folder, then renamed onto the final
 * path.
 */
#include "explorer/shell_link.h"

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "explorer/shell_file_rules.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"

namespace {
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

std::string ShortcutPathFor(const std::string& target) {
    std::string t = target;
    while (t.size() > 1 && t.back() == '/') t.pop_back();
    return FolderOf(t) + GetFileStem(t) + ".lnk";
}

std::string ShortcutDescription(const std::string& target) {
    std::string t = target;
    while (t.size() > 1 && t.back() == '/') t.pop_back();
    return "Shortcut to " + LastPathComponent(t);
}

int CreateShellLink(const std::string& target, const std::string& linkPath) {
    if (target.empty() || linkPath.empty() || linkPath.back() == '/') return EINVAL;
    std::error_code ec;
    const std::string full = std::filesystem::absolute(target, ec).lexically_normal().string();
    if (ec) return ec.value();
    const std::string link = std::filesystem::absolute(linkPath, ec).lexically_normal().string();
    if (ec) return ec.value();
    if (full == link) return ELOOP;
    struct stat st;
    const bool exists = lstat(link.c_str(), &st) == 0;
    if (exists && !S_ISLNK(st.st_mode)) return EEXIST;
    // Built under a fresh name in the same folder, then renamed into place.
    const std::string folder = FolderOf(link);
    std::string temp;
    for (int i = 0;; ++i) {
        // The process id and a counter keep temporary names apart; any symlink error other than a
        // taken name, or more than a thousand taken names, returns errno.
        temp = folder + ".qv-link-" + std::to_string(getpid()) + "-" + std::to_string(i);
        if (symlink(full.c_str(), temp.c_str()) == 0) break;
        if (errno != EEXIST || i > 1000) return errno;
    }
    // An existing link is replaced by a plain rename; otherwise the no-replace rename keeps a file
    // that appeared meanwhile. On failure the temporary link is removed.
    const int e = exists ? (rename(temp.c_str(), link.c_str()) == 0 ? 0 : errno) : RenameNoReplace(temp, link);
    if (e != 0) unlink(temp.c_str());
    return e;
}
