#include "platform/part_files.h"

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

std::string ParentFolder(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : target.substr(0, slash);
}

std::string PartName(const std::string& target, std::random_device& rd) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%s%08x", kPartTag, static_cast<unsigned>(rd()));
    return target + suffix;
}

std::string CannotCreate(const std::string& name) {
    return "cannot create file \"" + name + "\": " + std::strerror(errno);
}

// An unnamed file, locked, then given its name: the name never exists unlocked.
int CreateUnnamedThenLink(const std::string& target, std::string* path, std::string* why, bool* unsupported) {
    const int fd = ::open(ParentFolder(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        *unsupported = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
        if (!*unsupported) *why = CannotCreate(target + kPartTag + "...");
        return -1;
    }
    ::flock(fd, LOCK_EX);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    std::random_device rd;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = PartName(target, rd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            *path = std::move(name);
            return fd;
        }
        if (errno != EEXIST) {
            // No /proc to link through: the named way below.
            *unsupported = errno == ENOENT;
            if (!*unsupported) *why = CannotCreate(name);
            ::close(fd);
            return -1;
        }
    }
    ::close(fd);
    *why = "cannot create a temporary file beside \"" + target + "\"";
    return -1;
}

// Where the file system has no unnamed files: created, then locked at once.
int CreateNamedThenLock(const std::string& target, std::string* path, std::string* why) {
    std::random_device rd;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = PartName(target, rd);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);
            *path = std::move(name);
            return fd;
        }
        if (errno != EEXIST) {
            *why = CannotCreate(name);
            return -1;
        }
    }
    *why = "cannot create a temporary file beside \"" + target + "\"";
    return -1;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool IsTemplateLetter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool SameEntry(int dirFd, const char* name, const struct stat& held) {
    struct stat now {};
    return ::fstatat(dirFd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == held.st_dev &&
           now.st_ino == held.st_ino;
}

// Removes one entry when it is ours and nobody holds it.
bool RemoveIfAbandoned(int dirFd, const std::string& folder, const char* name, bool isFolder) {
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (isFolder ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    bool removed = false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (isFolder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameEntry(dirFd, name, st)) {
        if (!isFolder) {
            removed = ::unlinkat(dirFd, name, 0) == 0;
        } else {
            std::error_code ec;
            const std::filesystem::path path = std::filesystem::path(folder) / name;
            const bool fresh = std::filesystem::is_empty(path, ec) && ::time(nullptr) - st.st_ctime < kFreshWorkFolderSeconds;
            if (!fresh) removed = std::filesystem::remove_all(path, ec) > 0;
        }
    }
    ::close(fd);
    return removed;
}

}  // namespace

int CreatePartFile(const std::string& target, std::string* path, std::string* why) {
    bool unsupported = false;
    const int fd = CreateUnnamedThenLink(target, path, why, &unsupported);
    if (fd >= 0 || !unsupported) return fd;
    return CreateNamedThenLock(target, path, why);
}

int CreateWorkFolder(const std::string& folder, std::string* path) {
    std::string name = folder + kWorkPrefix + std::string(kWorkLetters, 'X');
    if (!::mkdtemp(name.data())) return -1;
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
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
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (IsPartFileName(name))
            removed += RemoveIfAbandoned(dirFd, folder, name.c_str(), false);
        else if (IsWorkFolderName(name))
            removed += RemoveIfAbandoned(dirFd, folder, name.c_str(), true);
    }
    ::closedir(dir);
    return removed;
}
