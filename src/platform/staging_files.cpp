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
