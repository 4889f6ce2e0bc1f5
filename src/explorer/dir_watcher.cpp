#include "explorer/dir_watcher.h"

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <map>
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

// A write to an unnamed file (O_TMPFILE) made in the folder: the kernel names
// it "#" and its inode number, though the folder holds no such entry. Such a
// file shows in no list until it is linked in, which reports its real name.
bool IsUnnamedFileWrite(const std::string& folder, const inotify_event& ev) {
    if (ev.mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ISDIR)) return false;
    if (ev.len == 0 || ev.name[0] != '#' || !ev.name[1]) return false;
    for (const char* c = ev.name + 1; *c; ++c)
        if (*c < '0' || *c > '9') return false;
    struct stat st {};
    return lstat((folder + "/" + ev.name).c_str(), &st) != 0 && errno == ENOENT;
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The targets of the watched folder's symbolic links, watched in the folders
// they lie in: a target that is written, renamed, removed or made anew
// reports the links to it, whose rows show the target's size and time.
class LinkTargets {
public:
    // Folders watched for link targets, and links followed, at most.
    static constexpr size_t kMaxFolders = 128;
    static constexpr size_t kMaxLinks = 4096;

    explicit LinkTargets(int fd) : m_fd(fd) {}

    // Follows the links of `folder` (watched as `mainWd`; -1: none).
    void Reset(int mainWd, const std::string& folder) {
        for (const auto& [wd, names] : m_byWd)
            if (wd != m_mainWd) inotify_rm_watch(m_fd, wd);
        m_byWd.clear();
        m_target.clear();
        m_mainWd = mainWd;
        m_folder = folder;
        if (mainWd < 0) return;
        DIR* dir = opendir(folder.c_str());
        if (!dir) return;
        std::vector<std::string> links;
        while (const dirent* e = readdir(dir))
            if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) links.push_back(e->d_name);
        closedir(dir);
        for (const auto& name : links) Update(name);
    }

    // The entry `name` of the folder came, went or was replaced.
    void Update(const std::string& name) {
        Untrack(name);
        if (m_mainWd < 0 || m_target.size() >= kMaxLinks) return;
        char buf[PATH_MAX];
        const ssize_t n = readlink((m_folder + "/" + name).c_str(), buf, sizeof buf - 1);
        if (n <= 0) return;
        std::string target(buf, static_cast<size_t>(n));
        if (target[0] != '/') target = m_folder + "/" + target;
        while (target.size() > 1 && target.back() == '/') target.pop_back();
        const size_t slash = target.rfind('/');
        const std::string base = target.substr(slash + 1);
        const std::string dir = slash == 0 ? "/" : target.substr(0, slash);
        if (base.empty() || base == "." || base == "..") return;
        if (m_byWd.size() >= kMaxFolders) return;
        // The same mask as the folder's own watch: a target beside the link
        // gets the folder's watch back unchanged.
        const int wd = inotify_add_watch(m_fd, dir.c_str(), kWatchMask);
        if (wd < 0) return;
        m_byWd[wd][base].insert(name);
        m_target[name] = {wd, base};
    }

    bool Watches(int wd) const { return m_byWd.count(wd) > 0; }

    // The links whose target is the entry `name` of the folder of `wd`.
    std::set<std::string> LinksTo(int wd, const std::string& name) const {
        const auto folder = m_byWd.find(wd);
        if (folder == m_byWd.end()) return {};
        const auto target = folder->second.find(name);
        return target == folder->second.end() ? std::set<std::string>() : target->second;
    }

    // The folder of `wd` went away (the kernel dropped its watch): the links into it.
    std::set<std::string> DropFolder(int wd) {
        std::set<std::string> links;
        const auto folder = m_byWd.find(wd);
        if (folder == m_byWd.end()) return links;
        for (const auto& [base, names] : folder->second) links.insert(names.begin(), names.end());
        for (const auto& link : links) m_target.erase(link);
        m_byWd.erase(folder);
        return links;
    }

private:
    void Untrack(const std::string& name) {
        const auto it = m_target.find(name);
        if (it == m_target.end()) return;
        const auto [wd, base] = it->second;
        m_target.erase(it);
        auto& targets = m_byWd[wd];
        targets[base].erase(name);
        if (targets[base].empty()) targets.erase(base);
        if (!targets.empty()) return;
        m_byWd.erase(wd);
        if (wd != m_mainWd) inotify_rm_watch(m_fd, wd);
    }

    int m_fd;
    int m_mainWd = -1;
    std::string m_folder;
    std::map<int, std::map<std::string, std::set<std::string>>> m_byWd;  // watch → target name → links
    std::map<std::string, std::pair<int, std::string>> m_target;        // link → its target's watch and name
};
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
    LinkTargets links(fd);
    unsigned seen = ~0u;
    std::string path;
    bool fileChange = false, folderChange = false;
    FolderChanges files, folders;
    bool pending = false, folderGone = false;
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
                links.Reset(-1, {});
                if (wd >= 0) inotify_rm_watch(fd, wd);
                wd = path.empty() || fd < 0 ? -1 : inotify_add_watch(fd, path.c_str(), kWatchMask);
                links.Reset(wd, path);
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
                        links.Reset(wd, path);
                    } else if (ev->wd != wd) {
                        // A link's target changed: the link's row shows it.
                        if (!links.Watches(ev->wd)) continue;
                        const bool gone = ev->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED);
                        const auto changed = gone ? links.DropFolder(ev->wd) : links.LinksTo(ev->wd, ev->name);
                        if (changed.empty()) continue;
                        for (const auto& link : changed) Add(files, link.c_str());
                        fileChange = true;
                    } else if (ev->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                        // The folder went away: that is reported, then nothing
                        // more until a new one is set.
                        links.Reset(-1, {});
                        inotify_rm_watch(fd, wd);
                        wd = -1;
                        fileChange = folderChange = false;
                        files = folders = {};
                        pending = false;
                        folderGone = true;
                        break;
                    } else if (IsUnnamedFileWrite(path, *ev)) {
                        continue;
                    } else {
                        if (ev->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) links.Update(ev->name);
                        // Targets that lie beside their links.
                        const auto beside = links.LinksTo(wd, ev->name);
                        for (const auto& link : beside) Add(files, link.c_str());
                        if (!beside.empty()) fileChange = true;
                        if (ev->mask & IN_ISDIR) {
                            if (ev->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) {
                                folderChange = true;
                                Add(folders, ev->name);
                            } else if (beside.empty()) {
                                continue;
                            }
                        } else {
                            fileChange = true;
                            Add(files, ev->name);
                        }
                    }
                    lastEvent = Clock::now();
                    if (!pending) firstEvent = lastEvent;
                    pending = true;
                }
            }
        }
        if (folderGone) {
            folderGone = false;
            {
                std::lock_guard lock(m_mutex);
                if (m_stop || seen != m_generation) continue;
            }
            FolderChanges changes;
            changes.all = changes.gone = true;
            m_report(kFolderChanged, path, changes);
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
