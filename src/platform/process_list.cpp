/*
 * Finds and ends processes of the current effective user by scanning /proc and matching each one
 * by the target of its exe link, either by file name or by full resolved path. Each candidate is
 * matched once, then a pidfd is opened for it and the match is checked again, so the signal goes
 * through a handle that stays tied to that one process. Ending copies of a program sends SIGTERM,
 * waits on the pidfds for a grace period, then sends SIGKILL to whatever is left. When the calling
 * process itself matches, both ending functions flush stdio and exit it with status 0.
 */
#include "platform/process_list.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

// glibc 2.36 declares these without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// The kernel appends this to the exe link of a process whose executable file was removed or
// replaced; it is stripped so such a process still matches its path.
const std::string_view kDeletedSuffix = " (deleted)";

std::string ProcPath(pid_t pid, const char* entry) {
    return "/proc/" + std::to_string(pid) + entry;
}

bool OwnedByUs(pid_t pid) {
    struct stat st;
    // Ownership is taken from the uid of the /proc/<pid> directory and compared with the effective
    // uid; a pid that has already ended fails the stat and counts as not ours.
    return stat(ProcPath(pid, "").c_str(), &st) == 0 && st.st_uid == geteuid();
}

// Pids of /proc, ascending.
std::vector<pid_t> ListPids() {
    std::vector<pid_t> pids;
    DIR* dir = opendir("/proc");
    if (!dir) return pids;
    while (dirent* e = readdir(dir)) {
        const char* s = e->d_name;
        // Only names starting with 1-9 are processes; entries such as "self" or "sys" are skipped
        // here.
        if (*s < '1' || *s > '9') continue;
        long v = 0;
        bool digits = true;
        for (; *s && digits; ++s) {
            digits = *s >= '0' && *s <= '9';
            v = v * 10 + (*s - '0');
            // A value above 0x7fffffff cannot fit a pid_t, so such a name is dropped like a
            // non-numeric one.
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

std::string ExecutablePathOf(pid_t pid) {
    std::string link = ProcPath(pid, "/exe");
    std::string target(4096, '\0');
    ssize_t n = readlink(link.c_str(), target.data(), target.size());
    // A result equal to the buffer size means the target may have been cut off, so it is rejected
    // along with a failed read (ended process, no permission, kernel thread).
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return {};
    target.resize(static_cast<size_t>(n));
    // The size check keeps a path made only of the suffix from being turned into an empty string.
    if (target.size() > kDeletedSuffix.size() && target.ends_with(kDeletedSuffix))
        target.resize(target.size() - kDeletedSuffix.size());
    return target;
}

std::string ExecutableNameOf(pid_t pid) {
    const std::string target = ExecutablePathOf(pid);
    size_t slash = target.rfind('/');
    return slash == std::string::npos ? target : target.substr(slash + 1);
}

std::vector<ProcessEntry> ListUserProcesses() {
    std::vector<ProcessEntry> list;
    for (pid_t pid : ListPids()) {
        if (!OwnedByUs(pid)) continue;
        std::string name = ExecutableNameOf(pid);
        // Processes whose exe link cannot be read, such as kernel threads, are left out.
        if (!name.empty()) list.push_back({pid, std::move(name)});
    }
    return list;
}

void TerminateProcessesByName(const std::string& name) {
    if (name.empty()) return;
    const pid_t self = getpid();
    for (const ProcessEntry& p : ListUserProcesses()) {
        if (p.exeName != name) continue;
        // Our own process counts as a match: buffered stdio is flushed, then _exit ends the
        // process at once, without destructors or atexit handlers, so no later entry is reached.
        if (p.pid == self) {
            std::fflush(nullptr);
            _exit(0);
        }
        int fd = pidfd_open(p.pid, 0);
        // Without a pidfd the process is passed over; it is never signalled by bare pid.
        if (fd < 0) continue;
        // The pidfd now holds whatever process has this pid; check that one.
        if (IsOursAndNamed(p.pid, name)) pidfd_send_signal(fd, SIGKILL, nullptr, 0);
        close(fd);
    }
}

namespace {

// Waits until every process of `fds` has ended or `until` has come; the
// descriptors of ended processes are closed and taken out.
void WaitForEnd(std::vector<int>& fds, std::chrono::steady_clock::time_point until) {
    while (!fds.empty()) {
        std::vector<pollfd> polls;
        for (int fd : fds) polls.push_back({fd, POLLIN, 0});
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        // Each round waits at most 100 ms, and a pidfd becomes readable when its process ends. Any
        // error other than EINTR gives up and leaves the remaining descriptors open in fds.
        if (poll(polls.data(), polls.size(), static_cast<int>(std::min<long long>(left.count(), 100))) < 0 &&
            errno != EINTR)
            return;
        std::vector<int> running;
        for (const pollfd& p : polls) {
            // Error bits also count as ended, so a descriptor that can no longer be polled is
            // dropped instead of being polled forever.
            if (p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) close(p.fd);
            else running.push_back(p.fd);
        }
        fds = std::move(running);
    }
}

}  // namespace

int EndCopiesOfProgram(const std::string& programPath, std::chrono::milliseconds grace) {
    char resolved[PATH_MAX];
    // /proc/<pid>/exe holds a resolved path, so the given path is resolved too; if that fails it
    // is compared as given.
    const std::string path = realpath(programPath.c_str(), resolved) ? std::string(resolved) : programPath;
    // Without this check, an empty path would match every process whose exe link could not be
    // read.
    if (path.empty()) return 0;
    const pid_t self = getpid();
    std::vector<int> asked;
    for (pid_t pid : ListPids()) {
        if (pid == self || !OwnedByUs(pid) || ExecutablePathOf(pid) != path) continue;
        const int fd = pidfd_open(pid, 0);
        if (fd < 0) continue;
        // The pidfd now holds whatever process has this pid; check that one.
        if (OwnedByUs(pid) && ExecutablePathOf(pid) == path && pidfd_send_signal(fd, SIGTERM, nullptr, 0) == 0)
            asked.push_back(fd);
        else
            close(fd);
    }
    WaitForEnd(asked, std::chrono::steady_clock::now() + grace);
    // Counted after the grace period, so this is the number that ignored SIGTERM: for example,
    // with three asked and two ending in time, it returns 1.
    const int killed = static_cast<int>(asked.size());
    for (int fd : asked) pidfd_send_signal(fd, SIGKILL, nullptr, 0);
    // Killed processes get two more seconds to end before their descriptors are closed regardless.
    WaitForEnd(asked, std::chrono::steady_clock::now() + std::chrono::seconds(2));
    for (int fd : asked) close(fd);

    // Our own process is ended last, only after the others have been waited for.
    if (ExecutablePathOf(self) == path) {
        std::fflush(nullptr);
        _exit(0);
    }
    return killed;
}
