// Starts a program and reports, from the X server's own events and the
// process's own CPU counters, when its first top-level window was mapped,
// when it went idle, and its peak memory:
//   launch_watch [--keep] CLASS IDLE_MS -- PROGRAM ARGS...
// prints "map_ms idle_ms peak_kib". CLASS is matched against either half of
// the window's WM_CLASS (the client's, also under a reparenting window
// manager). Idle is the moment after the map from which the process used no
// CPU for IDLE_MS milliseconds (its counters are read every millisecond, in
// nanoseconds, far below the figures measured). The program is killed at the
// end; with --keep it is left running, "pid window" follow on the line, and
// launch_watch returns once the caller has ended the program.
//   launch_watch --after PID IDLE_MS -- COMMAND ARGS...
// runs COMMAND to its end (say, xdotool sending a key to PID's window) and
// prints "ms cpu_ms": the milliseconds from COMMAND's start until PID's last
// CPU use before it went idle again (watched while COMMAND runs, so that the
// command's own run time is no floor), and the CPU time PID used meanwhile
// (all its threads).
//   launch_watch --cpu CLASS -- PROGRAM ARGS...
// counts CPU instead of wall time, over the whole process tree (the program,
// its threads and every descendant, living or ended): prints
// "map_cpu_ms idle_cpu_ms peak_kib map_wall_ms idle_wall_ms", the tree's CPU
// from the launch until the map and until the end of the last busy 20 ms
// slice after the map (a slice is busy when the tree used more than 0.2 ms
// of CPU in it), and the wall-clock moments of both. The watch ends after two
// seconds without a busy slice; that quiet spell counts in neither figure.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <algorithm>
#include <vector>
#include <map>
#include <utility>
#include <string>
#include <thread>

#include "proc_cpu.h"

extern char** environ;

namespace {

long PeakKib(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

bool ClassMatches(Display* dpy, Window w, const char* wanted) {
    XClassHint hint{};
    if (!XGetClassHint(dpy, w, &hint)) return false;
    bool match = (hint.res_name && std::strcmp(hint.res_name, wanted) == 0) ||
                 (hint.res_class && std::strcmp(hint.res_class, wanted) == 0);
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return match;
}

// The window of class `wanted` at or below `w` (a reparenting manager maps
// its frame, with the client a few levels down), or 0.
Window FindClient(Display* dpy, Window w, const char* wanted, int depth = 0) {
    if (ClassMatches(dpy, w, wanted)) return w;
    if (depth == 3) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = FindClient(dpy, children[i], wanted, depth + 1);
    if (children) XFree(children);
    return found;
}

// Waits until `pid` used no CPU for `idleMs` and `busy` (when given) answers
// false; returns the moment (ms after t0) of its last CPU use, or -1 when it
// ended or stayed busy for two minutes.
double WaitIdle(pid_t pid, int idleMs, Clock::time_point t0, const std::function<bool()>& busy = {}) {
    long long last = ThreadCpuNs(pid);
    double lastChange = MsSince(t0);
    while (MsSince(t0) < 120000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        long long now = ThreadCpuNs(pid);
        if (now < 0) return -1;
        if (now != last) { last = now; lastChange = MsSince(t0); }
        if (busy && busy()) continue;
        if (MsSince(t0) - lastChange >= idleMs) return lastChange;
    }
    return -1;
}

// CPU time of a process tree: `root` and all its descendants, living or gone.
// Each read takes the larger of two sums, and never less than the read
// before: every thread ever seen in the tree at its last nanosecond counter
// (a thread that ended keeps its last figure), and the clock ticks of the
// living processes, which also hold their ended threads and reaped children.
class TreeCpu {
public:
    explicit TreeCpu(pid_t root) : m_root(root) {}

    // Nanoseconds; -1 once the root is gone.
    long long Read() {
        static const long long nsPerTick = 1000000000LL / sysconf(_SC_CLK_TCK);
        struct Proc { pid_t pid, parent; long long ticks; };
        std::vector<Proc> procs;
        DIR* dir = opendir("/proc");
        if (!dir) return -1;
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
            std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
            std::string stat;
            if (!std::getline(in, stat)) continue;
            const auto close = stat.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream fields(stat.substr(close + 2));
            std::string state;
            long long parent = 0, skip = 0, utime = 0, stime = 0, cutime = 0, cstime = 0;
            fields >> state >> parent;
            for (int i = 0; i < 9; ++i) fields >> skip;  // pgrp .. cmajflt
            fields >> utime >> stime >> cutime >> cstime;
            procs.push_back({std::atoi(e->d_name), static_cast<pid_t>(parent), utime + stime + cutime + cstime});
        }
        closedir(dir);
        std::vector<pid_t> tree{m_root};
        long long ticks = 0;
        bool rootSeen = false;
        for (std::size_t next = 0; next < tree.size(); ++next) {
            for (const Proc& p : procs) {
                if (p.pid == tree[next]) {
                    ticks += p.ticks;
                    ReadThreads(p.pid);
                    rootSeen |= next == 0;
                } else if (p.parent == tree[next]) {
                    tree.push_back(p.pid);
                }
            }
        }
        if (!rootSeen) return -1;
        long long seen = 0;
        for (const auto& [tid, ns] : m_threads) seen += ns;
        m_last = std::max({m_last, seen, ticks * nsPerTick});
        return m_last;
    }

private:
    void ReadThreads(pid_t pid) {
        const std::string taskDir = "/proc/" + std::to_string(pid) + "/task";
        DIR* dir = opendir(taskDir.c_str());
        if (!dir) return;
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] == '.') continue;
            std::ifstream in(taskDir + "/" + e->d_name + "/schedstat");
            long long ns = 0;
            if (in >> ns) m_threads[std::atoi(e->d_name)] = ns;
        }
        closedir(dir);
    }

    pid_t m_root;
    std::map<pid_t, long long> m_threads;  // every thread seen: its last counter
    long long m_last = 0;
};

double Ms(long long ns) { return ns / 1e6; }

pid_t Spawn(char** args) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args, environ) != 0) {
        std::perror("launch_watch: spawn");
        return -1;
    }
    return pid;
}

int After(pid_t pid, int idleMs, char** command) {
    const long long cpu0 = ThreadCpuNs(pid);
    const auto t0 = Clock::now();
    pid_t child = Spawn(command);
    if (child < 0) return 2;
    // The program is watched while the command still runs: it may be done
    // with the key before the command (xdotool) has ended, and the time
    // until idle is the program's, not the command's.
    int status = 0;
    bool running = true;
    double idleAt = WaitIdle(pid, idleMs, t0, [&] {
        if (running && waitpid(child, &status, WNOHANG) == child) running = false;
        return running;
    });
    if (running) waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "launch_watch: %s failed\n", command[0]);
        return 1;
    }
    if (idleAt < 0) { std::fprintf(stderr, "launch_watch: %d did not go idle\n", pid); return 1; }
    const long long cpu1 = ThreadCpuNs(pid);
    std::printf("%.0f %.0f\n", idleAt, cpu0 >= 0 && cpu1 >= 0 ? (cpu1 - cpu0) / 1e6 : -1.0);
    return 0;
}

// Reads X events until a window of class `wanted` is mapped or `until` ms
// after t0 have passed; true once it was mapped (its client in `client`).
bool WaitMap(Display* dpy, const char* wanted, Clock::time_point t0, double until, Window& client) {
    const int fd = ConnectionNumber(dpy);
    while (MsSince(t0) < until) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            // Reparenting managers report the client's map on its frame;
            // without one the client is a child of the root.
            if (ev.type == MapNotify && (client = FindClient(dpy, ev.xmap.window, wanted))) return true;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        const double left = until - MsSince(t0);
        const long us = left <= 0 ? 0 : std::min(1000L, static_cast<long>(left * 1000));
        timeval tv{0, us};
        select(fd + 1, &fds, nullptr, nullptr, &tv);
    }
    return false;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// --cpu: the tree's CPU until the map and until its last busy 20 ms slice.
int CpuWatch(Display* dpy, const char* wanted, char** program) {
    constexpr double sliceMs = 20, quietMs = 2000, busyNs = 200000;
    const auto t0 = Clock::now();
    const pid_t pid = Spawn(program);
    if (pid < 0) return 2;
    TreeCpu tree(pid);
    Window client = 0;
    double mapWall = -1;
    long long mapCpu = -1;
    // The tree is read at the map, looked for every slice until then.
    for (double next = sliceMs; mapWall < 0 && MsSince(t0) < 60000; next += sliceMs) {
        if (WaitMap(dpy, wanted, t0, next, client)) {
            mapCpu = tree.Read();
            mapWall = MsSince(t0);
        } else if (waitpid(pid, nullptr, WNOHANG) == pid) {
            break;  // ended without a window
        }
    }
    if (mapWall < 0) {
        Stop(pid);
        std::fprintf(stderr, "launch_watch: no window of class %s\n", wanted);
        return 1;
    }
    long long lastCpu = mapCpu, idleCpu = mapCpu;
    double idleWall = mapWall, quietSince = mapWall;
    for (double next = mapWall + sliceMs; MsSince(t0) < 120000; next += sliceMs) {
        const double wait = next - MsSince(t0);
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
        const long long cpu = tree.Read();
        if (cpu < 0) break;
        if (cpu - lastCpu > busyNs) {
            idleCpu = cpu;
            idleWall = quietSince = MsSince(t0);
        }
        lastCpu = cpu;
        if (MsSince(t0) - quietSince >= quietMs) break;
    }
    const long peak = PeakKib(pid);
    Stop(pid);
    std::printf("%.1f %.1f %ld %.0f %.0f\n", Ms(mapCpu), Ms(idleCpu), peak, mapWall, idleWall);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 6 && std::strcmp(argv[1], "--after") == 0 && std::strcmp(argv[4], "--") == 0)
        return After(std::atoi(argv[2]), std::atoi(argv[3]), argv + 5);
    const bool cpu = argc >= 5 && std::strcmp(argv[1], "--cpu") == 0 && std::strcmp(argv[3], "--") == 0;
    const bool keep = argc > 1 && std::strcmp(argv[1], "--keep") == 0;
    if (keep) { --argc; ++argv; }
    if (!cpu && (argc < 5 || std::strcmp(argv[3], "--") != 0)) {
        std::fprintf(stderr, "usage: launch_watch [--keep] CLASS IDLE_MS -- PROGRAM ARGS...\n"
                             "       launch_watch --cpu CLASS -- PROGRAM ARGS...\n"
                             "       launch_watch --after PID IDLE_MS -- COMMAND ARGS...\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) { std::fprintf(stderr, "launch_watch: no display\n"); return 2; }
    // A window may go away between its map and our look at it.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    if (cpu) {
        const int rc = CpuWatch(dpy, argv[2], argv + 4);
        XCloseDisplay(dpy);
        return rc;
    }
    const char* wanted = argv[1];
    const int idleMs = std::atoi(argv[2]);

    const auto t0 = Clock::now();
    const pid_t pid = Spawn(argv + 4);
    if (pid < 0) return 2;

    Window client = 0;
    const double mapMs = WaitMap(dpy, wanted, t0, 60000, client) ? MsSince(t0) : -1;

    double idleAt = mapMs >= 0 ? WaitIdle(pid, idleMs, t0) : -1;
    long peak = PeakKib(pid);
    if (keep && mapMs >= 0) {
        XCloseDisplay(dpy);
        std::printf("%.0f %.0f %ld %d %lu\n", mapMs, idleAt, peak, pid, client);
        std::fflush(stdout);
        waitpid(pid, nullptr, 0);
        return 0;
    }
    Stop(pid);
    XCloseDisplay(dpy);
    if (mapMs < 0) { std::fprintf(stderr, "launch_watch: no window of class %s\n", wanted); return 1; }
    std::printf("%.0f %.0f %ld\n", mapMs, idleAt, peak);
    return 0;
}
