#include "platform/staging_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Takes the lock if nobody holds it: true with `fd` locked by us.
bool TryHold(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::vector<std::string> EntryNames(int dfd) {
    std::vector<std::string> names;
    const int own = dup(dfd);  // closedir closes the descriptor it was given
    if (own < 0) return names;
    DIR* dir = fdopendir(own);
    if (!dir) {
        close(own);
        return names;
    }
    while (const dirent* e = readdir(dir)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    closedir(dir);
    return names;
}

bool RemoveOwnAt(int parent, const std::string& name, dev_t dev);

// Empties the open folder `fd` (ours, on `dev`) of what is ours.
bool RemoveOwnChildren(int fd, const struct stat& st) {
    fchmod(fd, (st.st_mode & 07777) | 0700);  // a copied read-only folder can still be emptied
    bool all = true;
    for (const std::string& name : EntryNames(fd)) all = RemoveOwnAt(fd, name, st.st_dev) && all;
    return all;
}

bool RemoveOwnAt(int parent, const std::string& name, dev_t dev) {
    struct stat st;
    if (fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (st.st_uid != geteuid() || st.st_dev != dev) return false;
    if (!S_ISDIR(st.st_mode)) return unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT;
    const int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened;
    const bool all = fstat(fd, &opened) == 0 && SameFile(opened, st) && RemoveOwnChildren(fd, opened);
    close(fd);
    return all && unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0;
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

int CreateHeldStagingFile(const std::string& path, mode_t mode) {
    // An unnamed file is locked first and named afterwards, so no other
    // process can find it unheld. Where the file system has no unnamed
    // files, the name comes first and the lock a moment later.
    const int fd = open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        if (TryHold(fd) && linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            fchmod(fd, mode);  // O_TMPFILE applies the umask like any open
            return fd;
        }
        const int e = errno;
        close(fd);
        if (e == EEXIST) {
            errno = e;
            return -1;
        }
    }
    const int named = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (named >= 0) flock(named, LOCK_EX);
    return named;
}

int CreateHeldStagingFolder(const std::string& path) {
    // A folder cannot be made unnamed: it is named first and held a moment
    // later. A clean-up that found it unheld in between takes it away, and
    // it is made again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (mkdir(path.c_str(), 0700) != 0) return -1;
        const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            const int e = errno;
            rmdir(path.c_str());
            errno = e;
            return -1;
        }
        flock(fd, LOCK_EX);
        struct stat held, now;
        if (fstat(fd, &held) == 0 && held.st_nlink > 0 && lstat(path.c_str(), &now) == 0 && SameFile(held, now))
            return fd;
        close(fd);
    }
    errno = EAGAIN;
    return -1;
}

bool RemoveOwnFolderTree(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    const int parent = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return false;
    const bool gone = RemoveOwnAt(parent, NameOf(path), st.st_dev);
    close(parent);
    return gone;
}

bool StagingFileIsHeld(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno != ENOENT;
    const bool free = TryHold(fd);
    close(fd);
    return !free;
}

std::vector<std::string> RemoveAbandonedStagingFiles(const std::string& folder,
                                                     const std::function<bool(const std::string& name)>& isStagingName) {
    std::vector<std::string> removed;
    const int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return removed;
    std::vector<std::string> names;
    if (const int own = dup(dfd); own >= 0) {
        if (DIR* dir = fdopendir(own)) {
            while (const dirent* e = readdir(dir))
                if ((e->d_type == DT_REG || e->d_type == DT_UNKNOWN) && isStagingName(e->d_name)) names.push_back(e->d_name);
            closedir(dir);
        } else {
            close(own);
        }
    }
    for (const std::string& name : names) {
        const int fd = openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        // Removed while we hold it, so no writer can take it up meanwhile;
        // and only when the name still leads to the file we hold.
        struct stat now;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && TryHold(fd) &&
            fstatat(dfd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
            now.st_ino == st.st_ino && unlinkat(dfd, name.c_str(), 0) == 0)
            removed.push_back(name);
        close(fd);
    }
    close(dfd);
    return removed;
}

std::vector<std::string> RemoveAbandonedStagingFolders(const std::string& folder,
                                                       const std::function<bool(const std::string& name)>& isStagingName) {
    std::vector<std::string> removed;
    const int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return removed;
    for (const std::string& name : EntryNames(dfd)) {
        if (!isStagingName(name)) continue;
        const int fd = openat(dfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // Held by us while it goes, so no copy can take it up meanwhile; and
        // only while the name still leads to the folder we hold.
        struct stat st, now;
        if (fstat(fd, &st) == 0 && st.st_uid == geteuid() && TryHold(fd) &&
            fstatat(dfd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, st) &&
            RemoveOwnChildren(fd, st) && unlinkat(dfd, name.c_str(), AT_REMOVEDIR) == 0)
            removed.push_back(name);
        close(fd);
    }
    close(dfd);
    return removed;
}
