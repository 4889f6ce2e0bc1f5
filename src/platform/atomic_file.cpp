/*
 * Provides three POSIX file operations for writing data files. ReplaceFileAtomically writes a
 * mkostemp sibling and renames it over the target. RemoveStaleTemporaries deletes such siblings
 * left behind, but only while holding the file's lock. RenameNoReplace moves a file without
 * overwriting its destination. FolderOf gives the folder that both the sync and the cleanup work
 * in.
 */
#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/file_lock.h"

namespace {
// Retries on EINTR and carries on after short writes. A write of zero bytes counts as failure, so
// the loop cannot spin without progress.
bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// For example, "a/b" gives "a", "/b" gives "/", and "b" gives ".".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

bool ReplaceFileAtomically(const std::string& path, const std::string& content) {
    std::string tmp = path + ".XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return false;
    // close runs even after a failed write, and its own failure also fails the call.
    bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself reaches the disk with its folder.
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

namespace {
// The name mkostemp makes of "<base>.XXXXXX".
bool IsTemporaryName(const std::string& name, const std::string& base) {
    // The name must be base, a dot and six characters, hence a size of base plus 7.
    if (name.size() != base.size() + 7 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.')
        return false;
    for (std::size_t i = base.size() + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}
}  // namespace

int RemoveStaleTemporaries(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = FolderOf(path);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    std::vector<std::string> found;
    while (const dirent* e = ::readdir(dir))
        if (IsTemporaryName(e->d_name, base)) found.push_back(e->d_name);
    ::closedir(dir);
    if (found.empty()) return 0;

    // The folder is scanned before locking, so a start with no leftovers never takes the lock.
    CFileLock lock(path, CFileLock::Wait::No);
    if (!lock.Locked()) return 0;  // a write is under way; the next start cleans
    int removed = 0;
    for (const std::string& name : found) {
        const std::string full = (folder == "/" ? "/" : folder + "/") + name;
        struct stat st;
        // lstat keeps symbolic links, non-regular entries and other users' files from being
        // unlinked.
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        removed += ::unlink(full.c_str()) == 0;
    }
    return removed;
}

int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int err = errno;
    // Only errors meaning the flag is unsupported fall back to linking. Any other error, such as
    // EEXIST, is returned as is.
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return err;
    // A hard link cannot replace anything either.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}
