#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// glibc 2.36 declares these without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

// A posix_spawn structure, initialised and destroyed with its scope.
template <class T, int (*Init)(T*), int (*Destroy)(T*)>
class Scoped {
public:
    Scoped() { Init(&m_value); }
    ~Scoped() { Destroy(&m_value); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;
    T* get() { return &m_value; }

private:
    T m_value;
};
using FileActions = Scoped<posix_spawn_file_actions_t, posix_spawn_file_actions_init,
                           posix_spawn_file_actions_destroy>;
using SpawnAttr = Scoped<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;

void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// One step of setting up the child's descriptors, in order: open a file onto
// `target`, or duplicate `fd` onto it.
struct FdStep {
    int target;
    int fd = -1;  // duplicate this one; -1: open path
    std::string path;
    int flags = 0;
    mode_t mode = 0;

    static FdStep Dup(int target, int fd) { return {target, fd, {}, 0, 0}; }
    static FdStep Open(int target, const std::string& path, int flags, mode_t mode = 0) {
        return {target, -1, path, flags, mode};
    }
};

// The step for one output stream of the child. A pipe's read end goes to
// *readEnd, its write end to *writeEnd (closed by the caller after the spawn).
int AddOutput(std::vector<FdStep>& steps, int target, OutputTo to, const std::string& file,
              int* readEnd, int* writeEnd) {
    switch (to) {
    case OutputTo::Inherit:
        return 0;
    case OutputTo::Null:
        steps.push_back(FdStep::Open(target, "/dev/null", O_WRONLY));
        return 0;
    case OutputTo::File:
        if (file.empty()) return EINVAL;
        steps.push_back(FdStep::Open(target, file, O_WRONLY | O_CREAT | O_TRUNC, 0600));
        return 0;
    case OutputTo::Pipe: {
        int p[2];
        if (pipe2(p, O_CLOEXEC) != 0) return errno;
        *readEnd = p[0];
        *writeEnd = p[1];
        steps.push_back(FdStep::Dup(target, p[1]));
        return 0;
    }
    case OutputTo::Stdout:
        if (target != STDERR_FILENO) return EINVAL;
        steps.push_back(FdStep::Dup(target, STDOUT_FILENO));
        return 0;
    }
    return EINVAL;
}

int SpawnWithFileActions(pid_t* pid, const std::string& program, const std::vector<FdStep>& steps,
                         const std::string& workingFolder, int firstToClose, char** argv, char** envp) {
    FileActions fa;
    SpawnAttr attr;
    int rc = 0;
    for (const FdStep& step : steps) {
        if (rc != 0) break;
        rc = step.fd >= 0 ? posix_spawn_file_actions_adddup2(fa.get(), step.fd, step.target)
                          : posix_spawn_file_actions_addopen(fa.get(), step.target, step.path.c_str(),
                                                             step.flags, step.mode);
    }
    if (rc == 0 && !workingFolder.empty())
        rc = posix_spawn_file_actions_addchdir_np(fa.get(), workingFolder.c_str());
    if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(fa.get(), firstToClose);
    // The child starts with default signal handling and nothing blocked, whatever
    // this process (or a library in it) has set up.
    if (rc == 0) {
        sigset_t all, none;
        sigfillset(&all);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(attr.get(), &all);
        posix_spawnattr_setsigmask(attr.get(), &none);
        rc = posix_spawnattr_setflags(attr.get(), POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    if (rc == 0) rc = posix_spawn(pid, program.c_str(), fa.get(), attr.get(), argv, envp);
    return rc;
}

// The same set-up done by hand in a child, which can also ask for the
// parent-death signal before it runs the program. The child shares this
// process's memory until it runs the program (vfork): a fork would first copy
// the page tables of a large process and then fault in every page the child
// touches, which costs tens of milliseconds before the program even starts.
// So between vfork and exec the child only makes system calls (no allocation,
// no lock), and no signal handler of this process may run in it: every signal
// stays blocked until the child has set them all back to their defaults.
int SpawnEndingWithParent(pid_t* pid, const std::string& program, const std::vector<FdStep>& steps,
                          const std::string& workingFolder, int firstToClose, char** argv, char** envp) {
    int report[2];  // the child's errno when it could not run the program
    if (pipe2(report, O_CLOEXEC) != 0) return errno;
    // Its write end above every descriptor the set-up uses, so the set-up
    // neither replaces nor closes it (exec does).
    const int high = fcntl(report[1], F_DUPFD_CLOEXEC, 10);
    if (high < 0) {
        const int e = errno;
        close(report[0]);
        close(report[1]);
        return e;
    }
    close(report[1]);
    report[1] = high;
    const pid_t parent = getpid();
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t child = vfork();
    if (child < 0) {
        const int e = errno;
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        close(report[0]);
        close(report[1]);
        return e;
    }
    if (child == 0) {
        int err = 0;
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) err = errno;
        if (!err && getppid() != parent) _exit(127);  // the parent is gone already
        for (int sig = 1; !err && sig < NSIG; ++sig) signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        if (!err) sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const FdStep& step : steps) {
            if (err) break;
            const int fd = step.fd >= 0 ? step.fd : open(step.path.c_str(), step.flags | O_CLOEXEC, step.mode);
            if (fd < 0) err = errno;
            else if (fd == step.target ? fcntl(fd, F_SETFD, 0) != 0 : dup2(fd, step.target) < 0) err = errno;
            if (step.fd < 0 && fd >= 0 && fd != step.target) close(fd);
        }
        if (!err && !workingFolder.empty() && chdir(workingFolder.c_str()) != 0) err = errno;
        if (!err) {
            close_range(static_cast<unsigned>(firstToClose), static_cast<unsigned>(report[1] - 1), 0);
            close_range(static_cast<unsigned>(report[1] + 1), ~0U, 0);
            execve(program.c_str(), argv, envp);
            err = errno;
        }
        (void)!write(report[1], &err, sizeof err);
        _exit(127);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    close(report[1]);
    int err = 0;
    ssize_t n;
    do {
        n = read(report[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n == static_cast<ssize_t>(sizeof err)) {
        int status;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return err ? err : ECHILD;
    }
    *pid = child;
    return 0;
}

// Our environment with the extra entries put in (replacing same-named ones).
bool BuildEnvironment(const std::vector<std::pair<std::string, std::string>>& extra,
                      std::vector<std::string>& out) {
    for (const auto& [name, value] : extra)
        if (name.empty() || name.find('=') != std::string::npos) return false;
    for (char** e = environ; e && *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& x : extra) replaced = replaced || x.first == name;
        if (!replaced) out.push_back(std::move(entry));
    }
    for (const auto& [name, value] : extra) out.push_back(name + "=" + value);
    return true;
}

std::vector<char*> CStrings(std::vector<std::string>& v) {
    std::vector<char*> p;
    p.reserve(v.size() + 1);
    for (auto& s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

ChildProcess SpawnProcess(const std::string& program, const std::vector<std::string>& args,
                          const SpawnOptions& options) {
    ChildProcess child;
    if (program.empty() || program[0] != '/') {
        child.m_spawnError = EINVAL;
        return child;
    }

    std::vector<std::string> envStrings;
    if (!BuildEnvironment(options.environment, envStrings)) {
        child.m_spawnError = EINVAL;
        return child;
    }
    std::vector<std::string> argStrings;
    argStrings.reserve(args.size() + 1);
    argStrings.push_back(program);
    argStrings.insert(argStrings.end(), args.begin(), args.end());

    std::vector<FdStep> steps;
    steps.push_back(FdStep::Open(STDIN_FILENO, "/dev/null", O_RDONLY));
    int outWrite = -1, errWrite = -1;
    int rc = AddOutput(steps, STDOUT_FILENO, options.stdoutTo, options.stdoutFile, &child.m_stdoutFd, &outWrite);
    if (rc == 0)
        rc = AddOutput(steps, STDERR_FILENO, options.stderrTo, options.stderrFile, &child.m_stderrFd, &errWrite);
    int firstToClose = STDERR_FILENO + 1;
    if (options.passFd >= 0) {
        if (rc == 0 && options.passFd <= kPassedFd) rc = EINVAL;  // it would be replaced before its turn
        steps.push_back(FdStep::Dup(kPassedFd, options.passFd));
        firstToClose = kPassedFd + 1;
    }

    pid_t pid = -1;
    if (rc == 0) {
        auto argv = CStrings(argStrings);
        auto envp = CStrings(envStrings);
        rc = options.endWithParent
                 ? SpawnEndingWithParent(&pid, program, steps, options.workingFolder, firstToClose, argv.data(), envp.data())
                 : SpawnWithFileActions(&pid, program, steps, options.workingFolder, firstToClose, argv.data(), envp.data());
    }
    CloseFd(outWrite);
    CloseFd(errWrite);
    if (rc != 0) {
        child.CloseFds();
        child.m_spawnError = rc;
        return child;
    }
    child.m_pid = pid;
    child.m_pidFd = pidfd_open(pid, 0);  // -1 on old kernels: Wait then polls
    return child;
}

ChildProcess::~ChildProcess() { Release(); }

void ChildProcess::Release() {
    CloseFds();
    if (m_pid > 0 && !m_ended && !Reap(false)) {
        pid_t pid = m_pid;
        std::thread([pid] {
            int status;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    m_pid = -1;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept { *this = std::move(other); }

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        Release();
        m_pid = std::exchange(other.m_pid, -1);
        m_pidFd = std::exchange(other.m_pidFd, -1);
        m_stdoutFd = std::exchange(other.m_stdoutFd, -1);
        m_stderrFd = std::exchange(other.m_stderrFd, -1);
        m_spawnError = std::exchange(other.m_spawnError, 0);
        m_ended = std::exchange(other.m_ended, false);
        m_status = std::exchange(other.m_status, 0);
        m_statusKnown = std::exchange(other.m_statusKnown, false);
    }
    return *this;
}

std::string ChildProcess::SpawnErrorText() const {
    return m_spawnError ? ErrnoText(m_spawnError) : std::string();
}

void ChildProcess::CloseFds() {
    CloseFd(m_pidFd);
    CloseFd(m_stdoutFd);
    CloseFd(m_stderrFd);
}

bool ChildProcess::Reap(bool block) {
    if (m_pid <= 0) return false;
    if (m_ended) return true;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(m_pid, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return false;
    m_ended = true;
    if (r == m_pid) {
        m_status = status;
        m_statusKnown = true;
    }
    // r < 0 (ECHILD): someone else reaped it; it has ended, status unknown.
    CloseFd(m_pidFd);
    return true;
}

bool ChildProcess::HasEnded() { return Reap(false); }

bool ChildProcess::Wait(std::chrono::milliseconds limit) {
    if (m_pid <= 0) return false;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    while (!Reap(false)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        if (m_pidFd >= 0) {
            pollfd p{m_pidFd, POLLIN, 0};
            int timeout = static_cast<int>(std::min<long long>(left.count() + 1, 1 << 30));
            poll(&p, 1, timeout);
        } else {
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
        }
    }
    return true;
}

void ChildProcess::Wait() { Reap(true); }

bool ChildProcess::Signal(int sig) {
    if (m_pid <= 0 || m_ended) return false;
    return kill(m_pid, sig) == 0;
}

int ChildProcess::ExitCode() const {
    return m_statusKnown && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

int ChildProcess::TermSignal() const {
    return m_statusKnown && WIFSIGNALED(m_status) ? WTERMSIG(m_status) : 0;
}

void ChildProcess::ReadOutput(std::string* out, std::string* err) {
    struct Stream {
        int* fd;
        std::string* text;
    } streams[2] = {{&m_stdoutFd, out}, {&m_stderrFd, err}};
    char buf[4096];
    for (;;) {
        pollfd p[2];
        Stream* which[2];
        nfds_t n = 0;
        for (auto& s : streams)
            if (*s.fd >= 0) {
                p[n] = pollfd{*s.fd, POLLIN, 0};
                which[n++] = &s;
            }
        if (n == 0) return;
        if (poll(p, n, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (nfds_t i = 0; i < n; ++i) {
            if (!p[i].revents) continue;
            ssize_t got = read(p[i].fd, buf, sizeof buf);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                CloseFd(*which[i]->fd);
            } else if (which[i]->text) {
                which[i]->text->append(buf, static_cast<size_t>(got));
            }
        }
    }
    CloseFd(m_stdoutFd);
    CloseFd(m_stderrFd);
}

std::string OwnProgramPath(const std::string& programFolder, const std::string& name) {
    std::string path = programFolder;
    if (path.empty() || path.back() != '/') path += '/';
    return path + name;
}

std::string FindSystemTool(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return {};
    std::string path;
    if (const char* env = std::getenv("PATH"))
        path = env;
    else
        path = "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        start = end + 1;
        // Empty and relative entries would mean the current folder: never.
        if (dir.empty() || dir[0] != '/') continue;
        std::string candidate = OwnProgramPath(dir, name);
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

std::string ErrnoText(int err) {
    char buf[256];
    return strerror_r(err, buf, sizeof buf);  // the GNU form returns the text
}
