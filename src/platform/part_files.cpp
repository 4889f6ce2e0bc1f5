/*
 * Creates download staging entries and clears abandoned ones. A part file is named after its
 * target plus ".part-" and eight random hex digits, and CreateHeldStagingFile makes it with the
 * mode a plain create would give. A work folder comes from mkdtemp and is flocked at once.
 * RemoveAbandonedPartFiles passes part files to RemoveAbandonedStagingFiles with IsPartFileName as
 * the filter, then scans for work folders itself and removes those it can lock.
 */
#include "platform/part_files.h"

#include "platform/staging_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

constexpr const char* kPartTag = ".part-";
constexpr std::size_t kPartDigits = 8;
constexpr const char* kWorkPrefix = ".Tarskdownloader-";
constexpr std::size_t kWorkLetters = 6;  // mkdtemp's XXXXXX
// A work folder is locked just after mkdtemp made it: one that is still
// empty and this young may be that moment.
constexpr time_t kFreshWorkFolderSeconds = 5;

std::string PartName(const std::string& target, std::random_device& rd) {
    char suffix[32];
    // The draw is written as zero-padded lower-case hex, so 31 gives ".part-0000001f", which is
    // the form IsPartFileName accepts.
    std::snprintf(suffix, sizeof suffix, "%s%08x", kPartTag, static_cast<unsigned>(rd()));
    return target + suffix;
}

// The mode a plain create gives a new file: 0666 less the process's umask
// (read where it can be read without changing it).
mode_t NewFileMode() {
    // 022 is used when /proc/self/status cannot be read or has no Umask line; when several lines
    // match, the last one wins.
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned value = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &value) == 1) mask = static_cast<mode_t>(value);
        std::fclose(status);
    }
    return 0666 & ~mask;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool IsTemplateLetter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool SameEntry(int dirFd, const char* name, const struct stat& held) {
    struct stat now {};
    // Device and inode are compared without following links. This confirms that the entry still
    // named `name` is the one that was opened and locked; a rename or a replacement in between
    // gives false.
    return ::fstatat(dirFd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == held.st_dev &&
           now.st_ino == held.st_ino;
}

// Removes a work folder when it is ours and nobody holds it.
bool RemoveWorkFolderIfAbandoned(int dirFd, const std::string& folder, const char* name) {
    // O_NOFOLLOW refuses a symbolic link and O_DIRECTORY refuses anything but a folder, so neither
    // kind of entry can be removed.
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_DIRECTORY);
    if (fd < 0) return false;
    bool removed = false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && S_ISDIR(st.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameEntry(dirFd, name, st)) {
        std::error_code ec;
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        // An empty folder whose status changed under kFreshWorkFolderSeconds ago is kept, because
        // its creator may not have locked it yet. If is_empty fails, it reports false, so the
        // folder counts as not fresh.
        const bool fresh = std::filesystem::is_empty(path, ec) && ::time(nullptr) - st.st_ctime < kFreshWorkFolderSeconds;
        if (!fresh) removed = std::filesystem::remove_all(path, ec) > 0;
    }
    ::close(fd);
    return removed;
}

}  // namespace

int CreatePartFile(const std::string& target, std::string* path, std::string* why) {
    std::random_device rd;
    // Up to 16 names are tried. Only EEXIST, a name collision, leads to another attempt.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = PartName(target, rd);
        const int fd = CreateHeldStagingFile(name, NewFileMode());
        if (fd >= 0) {
            *path = std::move(name);
            return fd;
        }
        if (errno != EEXIST) {
            *why = "cannot create file \"" + name + "\": " + std::strerror(errno);
            return -1;
        }
    }
    *why = "cannot create a temporary file beside \"" + target + "\"";
    return -1;
}

int CreateWorkFolder(const std::string& folder, std::string* path) {
    std::string name = folder + kWorkPrefix + std::string(kWorkLetters, 'X');
    // mkdtemp replaces the six X's in place, which is why the name is built as a writable string
    // and passed through data().
    if (!::mkdtemp(name.data())) return -1;
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
        // errno is saved before close and rmdir can overwrite it, and it is restored after the
        // half-made folder is removed.
        const int err = errno;
        if (fd >= 0) ::close(fd);
        ::rmdir(name.c_str());
        errno = err;
        return -1;
    }
    *path = std::move(name);
    return fd;
}

bool IsPartFileName(const std::string& name) {
    const std::size_t tag = name.size() >= kPartDigits + std::strlen(kPartTag)
                                ? name.size() - kPartDigits - std::strlen(kPartTag)
                                : std::string::npos;
    // The tag must sit exactly 14 characters from the end, and tag 0 refuses a name that has no
    // target before it. For example, "a.mp4.part-0a1b2c3d" has 19 characters, so its tag starts at
    // 5.
    if (tag == std::string::npos || tag == 0 || name.compare(tag, std::strlen(kPartTag), kPartTag) != 0) return false;
    for (std::size_t i = name.size() - kPartDigits; i < name.size(); ++i)
        if (!IsHex(name[i])) return false;
    return true;
}

bool IsWorkFolderName(const std::string& name) {
    const std::size_t prefix = std::strlen(kWorkPrefix);
    if (name.size() != prefix + kWorkLetters || name.compare(0, prefix, kWorkPrefix) != 0) return false;
    for (std::size_t i = prefix; i < name.size(); ++i)
        if (!IsTemplateLetter(name[i])) return false;
    return true;
}

int RemoveAbandonedPartFiles(const std::string& folder) {
    int removed = static_cast<int>(RemoveAbandonedStagingFiles(folder, IsPartFileName).size());
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return removed;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir))
        if (IsWorkFolderName(entry->d_name)) removed += RemoveWorkFolderIfAbandoned(dirFd, folder, entry->d_name);
    ::closedir(dir);
    return removed;
}
