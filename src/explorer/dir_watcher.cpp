#include "explorer/dir_watcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <utility>

namespace {
// IN_ATTRIB: a new modification time set without writing (touch).
constexpr uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

void MarkAll(FolderChanges& changes) {
    changes.all = true;
    changes.names.clear();
}

void Add(FolderChanges& changes, const char* name) {
    if (changes.all || !*name) return;
    changes.names.insert(name);
    if (changes.names.size() > CXTPDirWatcher::kMaxNames) MarkAll(changes);
}
using Clock = std::chrono::steady_clock;

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

CXTPDirWatcher::CXTPDirWatcher(Report report) : m_report(std::move(report)) {
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_thread = std::thread([this] { Run(); });
}

CXTPDirWatcher::~CXTPDirWatcher() {
    Stop();
    if (m_wakeFd >= 0) close(m_wakeFd);
}

void CXTPDirWatcher::Wake() {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
}

bool CXTPDirWatcher::SetFolder(const std::string& path) {
    if (!IsDirectory(path)) return false;
    {
        std::lock_guard lock(m_mutex);
        m_path = path;
        ++m_generation;
    }
    Wake();
    return true;
}

void CXTPDirWatcher::ClearFolder() {
    {
        std::lock_guard lock(m_mutex);
        m_path.clear();
        ++m_generation;
    }
    Wake();
}

std::string CXTPDirWatcher::GetPath() const {
    std::lock_guard lock(m_mutex);
    return m_path;
}

void CXTPDirWatcher::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    Wake();
    if (m_thread.joinable()) m_thread.join();
}

void CXTPDirWatcher::Run() {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    int wd = -1;
    unsigned seen = ~0u;
    std::string path;
    bool fileChange = false, folderChange = false;
    FolderChanges files, folders;
    bool pending = false;
    Clock::time_point firstEvent{}, lastEvent{};
    Clock::time_point lastReport = Clock::now() - kMinInterval;
    alignas(inotify_event) char buf[16 * (sizeof(inotify_event) + NAME_MAX + 1)];

    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop) break;
            if (seen != m_generation) {
                seen = m_generation;
                path = m_path;
                if (wd >= 0) inotify_rm_watch(fd, wd);
                wd = path.empty() || fd < 0 ? -1 : inotify_add_watch(fd, path.c_str(), kWatchMask);
                fileChange = folderChange = false;
                files = folders = {};
                pending = false;
            }
        }
        // Time left until a pending report is due.
        auto dueTime = [&] {
            return std::max(std::min(lastEvent + kQuiet, firstEvent + kMaxDelay), lastReport + kMinInterval);
        };
        int timeout = -1;
        if (pending) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(dueTime() - Clock::now()).count();
            timeout = left > 0 ? static_cast<int>(left) + 1 : 0;
        }
        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {fd, POLLIN, 0}};
        const int ready = poll(fds, fd >= 0 ? 2 : 1, timeout);
        if (ready < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            uint64_t v;
            [[maybe_unused]] ssize_t n = read(m_wakeFd, &v, sizeof v);
        }
        if (fd >= 0 && (fds[1].revents & POLLIN)) {
            ssize_t len;
            while ((len = read(fd, buf, sizeof buf)) > 0) {
                for (char* p = buf; p < buf + len;) {
                    auto* ev = reinterpret_cast<inotify_event*>(p);
                    p += sizeof(inotify_event) + ev->len;
                    if (wd < 0) continue;
                    if (ev->mask & IN_Q_OVERFLOW) {
                        // Events were lost: files and sub-folders alike may have changed.
                        MarkAll(files);
                        MarkAll(folders);
                        fileChange = folderChange = true;
                    } else if (ev->wd != wd) {
                        continue;
                    } else if (ev->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                        // The folder went away: nothing more to report until a new one is set.
                        inotify_rm_watch(fd, wd);
                        wd = -1;
                        fileChange = folderChange = false;
                        files = folders = {};
                        pending = false;
                        break;
                    } else if (ev->mask & IN_ISDIR) {
                        if (!(ev->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))) continue;
                        folderChange = true;
                        Add(folders, ev->name);
                    } else {
                        fileChange = true;
                        Add(files, ev->name);
                    }
                    lastEvent = Clock::now();
                    if (!pending) firstEvent = lastEvent;
                    pending = true;
                }
            }
        }
        if (pending && Clock::now() >= dueTime()) {
            // Due: report once for everything gathered.
            const bool file = fileChange, folder = folderChange;
            const FolderChanges fileNames = std::exchange(files, {}), folderNames = std::exchange(folders, {});
            fileChange = folderChange = false;
            pending = false;
            lastReport = Clock::now();
            {
                std::lock_guard lock(m_mutex);
                if (m_stop || seen != m_generation) continue;
            }
            if (file) m_report(kFileChanged, path, fileNames);
            if (file || folder) m_report(kFolderChanged, path, folderNames);
        }
    }
    if (fd >= 0) close(fd);
}
