#include "platform/process_list.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

// glibc 2.36 declares these without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

const std::string_view kDeletedSuffix = " (deleted)";

std::string ProcPath(pid_t pid, const char* entry) {
    return "/proc/" + std::to_string(pid) + entry;
}

bool OwnedByUs(pid_t pid) {
    struct stat st;
    return stat(ProcPath(pid, "").c_str(), &st) == 0 && st.st_uid == geteuid();
}

// Pids of /proc, ascending.
std::vector<pid_t> ListPids() {
    std::vector<pid_t> pids;
    DIR* dir = opendir("/proc");
    if (!dir) return pids;
    while (dirent* e = readdir(dir)) {
        const char* s = e->d_name;
        if (*s < '1' || *s > '9') continue;
        long v = 0;
        bool digits = true;
        for (; *s && digits; ++s) {
            digits = *s >= '0' && *s <= '9';
            v = v * 10 + (*s - '0');
            if (v > 0x7fffffff) digits = false;
        }
        if (digits) pids.push_back(static_cast<pid_t>(v));
    }
    closedir(dir);
    std::sort(pids.begin(), pids.end());
    return pids;
}

// A user's process whose executable is called `name`, checked afresh.
bool IsOursAndNamed(pid_t pid, const std::string& name) {
    return OwnedByUs(pid) && ExecutableNameOf(pid) == name;
}

}  // namespace

std::string ExecutableNameOf(pid_t pid) {
    std::string link = ProcPath(pid, "/exe");
    std::string target(4096, '\0');
    ssize_t n = readlink(link.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return {};
    target.resize(static_cast<size_t>(n));
    if (target.size() > kDeletedSuffix.size() && target.ends_with(kDeletedSuffix))
        target.resize(target.size() - kDeletedSuffix.size());
    size_t slash = target.rfind('/');
    return slash == std::string::npos ? target : target.substr(slash + 1);
}

std::vector<ProcessEntry> ListUserProcesses() {
    std::vector<ProcessEntry> list;
    for (pid_t pid : ListPids()) {
        if (!OwnedByUs(pid)) continue;
        std::string name = ExecutableNameOf(pid);
        if (!name.empty()) list.push_back({pid, std::move(name)});
    }
    return list;
}

void TerminateProcessesByName(const std::string& name) {
    if (name.empty()) return;
    const pid_t self = getpid();
    for (const ProcessEntry& p : ListUserProcesses()) {
        if (p.exeName != name) continue;
        if (p.pid == self) {
            std::fflush(nullptr);
            _exit(0);
        }
        int fd = pidfd_open(p.pid, 0);
        if (fd < 0) continue;
        // The pidfd now holds whatever process has this pid; check that one.
        if (IsOursAndNamed(p.pid, name)) pidfd_send_signal(fd, SIGKILL, nullptr, 0);
        close(fd);
    }
}
