/*
 * Reads the program's data files with a size cap, and moves oversized or damaged files aside under
 * a free ".bad" name so the defaults are used and the file is kept. Each set-aside or failure to
 * set aside is printed to stderr and queued in a mutex-guarded list. TakeSetAsideMessages empties
 * that list for later display.
 */
#include "platform/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/atomic_file.h"

namespace {

std::mutex g_messagesMutex;
std::vector<std::string> g_messages;

// Renames path to the first free "<path>.bad", "<path>.bad.1", ...; the new
// name, or empty when none could be taken.
std::string SetAside(const std::string& path) {
    // Tries up to 100 names. For example, with "x.bad" and "x.bad.1" taken, it settles on
    // "x.bad.2". Any error other than EEXIST stops the search at once.
    for (int i = 0; i < 100; ++i) {
        const std::string bad = path + ".bad" + (i ? "." + std::to_string(i) : std::string());
        const int err = RenameNoReplace(path, bad);
        if (err == 0) return bad;
        if (err != EEXIST) return {};
    }
    return {};
}

void Report(const std::string& message) {
    std::fprintf(stderr, "Quorvane: %s\n", message.c_str());
    std::lock_guard<std::mutex> lock(g_messagesMutex);
    g_messages.push_back(message);
}

}  // namespace

DataFileRead ReadDataFile(const std::string& path, std::string& text, std::size_t maxBytes) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? DataFileRead::Missing : DataFileRead::Failed;
    struct stat st;
    // A regular file's size is checked before reading, so a huge one is never loaded. For anything
    // else, only the growing text is checked.
    bool tooLarge = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                    static_cast<unsigned long long>(st.st_size) > maxBytes;
    bool failed = false;
    char buf[65536];
    while (!tooLarge) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        tooLarge = text.size() > maxBytes;  // it grew while we read, or is no plain file
    }
    ::close(fd);
    if (failed) {
        text.clear();
        return DataFileRead::Failed;
    }
    if (!tooLarge) return DataFileRead::Ok;

    // An oversized file is renamed rather than deleted. The call returns SetAside, or Failed when
    // no free name could be taken.
    text.clear();
    const std::string bad = SetAside(path);
    if (bad.empty()) {
        Report("The file \"" + path + "\" is far larger than any file of this program and could not be set aside; it is not used.");
        return DataFileRead::Failed;
    }
    Report("The file \"" + path + "\" was far larger than any file of this program. It was renamed to \"" + bad +
           "\" and the defaults are used instead.");
    return DataFileRead::SetAside;
}

bool SetAsideDamagedDataFile(const std::string& path) {
    const std::string bad = SetAside(path);
    if (bad.empty()) {
        Report("The file \"" + path + "\" is damaged and could not be set aside; it is not used.");
        return false;
    }
    Report("The file \"" + path + "\" is damaged and could not be read. It was renamed to \"" + bad +
           "\" and the defaults are used instead.");
    return true;
}

std::vector<std::string> TakeSetAsideMessages() {
    std::lock_guard<std::mutex> lock(g_messagesMutex);
    // exchange hands back the queued messages and leaves the queue empty in one step under the
    // lock.
    return std::exchange(g_messages, {});
}
