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
// prints "ms cpu_ms": the milliseconds from COMMAND's start until PID went
// idle again, and the CPU time PID used meanwhile (all its threads).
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
#include <string>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Nanoseconds on a CPU, summed over the process's threads; -1 once it is gone.
long long CpuNs(pid_t pid) {
    const std::string taskDir = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(taskDir.c_str());
    if (!dir) return -1;
    long long sum = 0;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(taskDir + "/" + e->d_name + "/schedstat");
        long long ns = 0;
        if (in >> ns) sum += ns;
    }
    closedir(dir);
    return sum;
}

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

// Waits until `pid` used no CPU for `idleMs`; returns the moment (ms after t0)
// of its last CPU use, or -1 when it ended or stayed busy for two minutes.
double WaitIdle(pid_t pid, int idleMs, Clock::time_point t0) {
    long long last = CpuNs(pid);
    double lastChange = MsSince(t0);
    while (MsSince(t0) < 120000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        long long now = CpuNs(pid);
        if (now < 0) return -1;
        if (now != last) { last = now; lastChange = MsSince(t0); }
        if (MsSince(t0) - lastChange >= idleMs) return lastChange;
    }
    return -1;
}

pid_t Spawn(char** args) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args, environ) != 0) {
        std::perror("launch_watch: spawn");
        return -1;
    }
    return pid;
}

int After(pid_t pid, int idleMs, char** command) {
    const long long cpu0 = CpuNs(pid);
    const auto t0 = Clock::now();
    pid_t child = Spawn(command);
    if (child < 0) return 2;
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "launch_watch: %s failed\n", command[0]);
        return 1;
    }
    double idleAt = WaitIdle(pid, idleMs, t0);
    if (idleAt < 0) { std::fprintf(stderr, "launch_watch: %d did not go idle\n", pid); return 1; }
    const long long cpu1 = CpuNs(pid);
    std::printf("%.0f %.0f\n", idleAt, cpu0 >= 0 && cpu1 >= 0 ? (cpu1 - cpu0) / 1e6 : -1.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 6 && std::strcmp(argv[1], "--after") == 0 && std::strcmp(argv[4], "--") == 0)
        return After(std::atoi(argv[2]), std::atoi(argv[3]), argv + 5);
    const bool keep = argc > 1 && std::strcmp(argv[1], "--keep") == 0;
    if (keep) { --argc; ++argv; }
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
        std::fprintf(stderr, "usage: launch_watch [--keep] CLASS IDLE_MS -- PROGRAM ARGS...\n"
                             "       launch_watch --after PID IDLE_MS -- COMMAND ARGS...\n");
        return 2;
    }
    const char* wanted = argv[1];
    const int idleMs = std::atoi(argv[2]);
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) { std::fprintf(stderr, "launch_watch: no display\n"); return 2; }
    // A window may go away between its map and our look at it.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);

    const auto t0 = Clock::now();
    const pid_t pid = Spawn(argv + 4);
    if (pid < 0) return 2;

    double mapMs = -1;
    Window client = 0;
    const int fd = ConnectionNumber(dpy);
    while (mapMs < 0 && MsSince(t0) < 60000) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            // Reparenting managers report the client's map on its frame;
            // without one the client is a child of the root.
            if (ev.type == MapNotify && (client = FindClient(dpy, ev.xmap.window, wanted))) {
                mapMs = MsSince(t0);
                break;
            }
        }
        if (mapMs >= 0) break;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        timeval tv{0, 1000};
        select(fd + 1, &fds, nullptr, nullptr, &tv);
    }

    double idleAt = mapMs >= 0 ? WaitIdle(pid, idleMs, t0) : -1;
    long peak = PeakKib(pid);
    if (keep && mapMs >= 0) {
        XCloseDisplay(dpy);
        std::printf("%.0f %.0f %ld %d %lu\n", mapMs, idleAt, peak, pid, client);
        std::fflush(stdout);
        waitpid(pid, nullptr, 0);
        return 0;
    }
    kill(pid, SIGTERM);
    for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(dpy);
    if (mapMs < 0) { std::fprintf(stderr, "launch_watch: no window of class %s\n", wanted); return 1; }
    std::printf("%.0f %.0f %ld\n", mapMs, idleAt, peak);
    return 0;
}
