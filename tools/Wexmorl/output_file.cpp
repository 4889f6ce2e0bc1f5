/*
 * Creates a conversion's output as a temporary file in the target's folder and gives it the target
 * name only at the end, without ever replacing an existing file. CreatePendingOutput prefers an
 * unnamed O_TMPFILE descriptor and falls back to a hidden named file. PlaceOutput sets the usual
 * creation mode and links or renames the file into place; in either outcome it ends with
 * DiscardOutput, which closes the descriptor and removes a leftover named file. PendingOutput
 * carries the descriptor or the path between these calls.
 */
#include "output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "failure_text.h"
#include "platform/atomic_file.h"

namespace {

// The process's umask, read without changing it.
mode_t CurrentUmask() {
    // Reading /proc avoids umask(), which can only read the mask by setting it for the whole
    // process.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 022;
}

}  // namespace

namespace {

std::string FolderOf(const std::string& target) {
    const size_t slash = target.rfind('/');
    // "clip.mp4" gives ".", "/clip.mp4" gives "/", "a/b/c.mp4" gives "a/b".
    return slash == std::string::npos ? std::string(".") : slash == 0 ? "/" : target.substr(0, slash);
}

// An empty hidden temporary file beside the target, ending in its extension.
std::string CreateTempBeside(const std::string& target, std::string* error) {
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    size_t dot = name.rfind('.');
    // The extension keeps its dot; a leading dot alone marks a hidden name, not an extension.
    std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    std::string stem = name.substr(0, name.size() - ext.size());
    // Leave room for the suffix within NAME_MAX.
    if (stem.size() > 180) stem.resize(180);
    // "out/Movie.mkv" gives "out/.Movie.part-XXXXXX.mkv"; mkstemps replaces the six X's and keeps
    // the last ext.size() characters.
    std::string templ = folder + "." + stem + ".part-XXXXXX" + ext;
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    int fd = mkstemps(buf.data(), static_cast<int>(ext.size()));
    if (fd < 0) {
        if (error) *error = OutputFileError("create", errno);
        return {};
    }
    // Only the name is needed; the empty file stays for ffmpeg to overwrite.
    close(fd);
    return std::string(buf.data());
}

}  // namespace

bool CreatePendingOutput(const std::string& target, bool unnamed, PendingOutput& out, std::string* error) {
    // Reset first, so no earlier descriptor or path survives a failure.
    out = {};
    if (unnamed) {
        // Created 0600; PlaceOutput widens the mode only when placing it.
        const int fd = open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // Kept clear of the descriptor numbers the child's set-up uses.
            out.fd = fcntl(fd, F_DUPFD_CLOEXEC, 10);
            close(fd);
            if (out.fd >= 0) return true;
        }
        // No unnamed files here (or no descriptor): a named one then.
    }
    // Only this fallback sets error; a failed unnamed attempt falls through silently.
    out.path = CreateTempBeside(target, error);
    return !out.path.empty();
}

bool PlaceOutput(PendingOutput& out, const std::string& target, std::string* error) {
    // With umask 022 this is 0644, as a newly created file would get.
    const mode_t mode = 0666 & ~CurrentUmask();
    int err = 0;
    if (out.fd >= 0) {
        fchmod(out.fd, mode);
        // Linking gives the unnamed file its name; it never replaces one.
        const std::string self = "/proc/self/fd/" + std::to_string(out.fd);
        // AT_SYMLINK_FOLLOW makes linkat follow the /proc link to the open file; linkat fails with
        // EEXIST when the target exists.
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0) err = errno;
    } else {
        chmod(out.path.c_str(), mode);
        err = RenameNoReplace(out.path, target);
    }
    // On success the path is cleared so DiscardOutput does not unlink the file now under the
    // target's name; the descriptor is closed either way.
    if (err == 0) out.path.clear();
    DiscardOutput(out);
    if (err == 0) return true;
    if (error)
        *error = err == EEXIST ? "File already exists" : OutputFileError("write", err);
    return false;
}

void DiscardOutput(PendingOutput& out) {
    if (out.fd >= 0) close(out.fd);
    if (!out.path.empty()) unlink(out.path.c_str());
    out = {};
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    // Device and inode are compared, so two paths reaching one file through links match; either
    // stat failing gives false.
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}
