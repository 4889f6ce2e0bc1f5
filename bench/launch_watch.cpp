// Starts a program and reports, from the X server's own events and the
// process's own CPU counters, when its first top-level window was mapped,
// when it went idle, and its peak memory:
//   launch_watch CLASS IDLE_MS -- PROGRAM ARGS...
// prints "map_ms idle_ms peak_kib". CLASS is matched against either half of
// the window's WM_CLASS. Idle is the moment after the map from which the
// process used no CPU for IDLE_MS milliseconds (its counters are read every
// millisecond, in nanoseconds, far below the figures measured). The program is killed at the end.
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
        std::fprintf(stderr, "usage: launch_watch CLASS IDLE_MS -- PROGRAM ARGS...\n");
        return 2;
    }
    const char* wanted = argv[1];
    const int idleMs = std::atoi(argv[2]);
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) { std::fprintf(stderr, "launch_watch: no display\n"); return 2; }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);

    const auto t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[4], nullptr, nullptr, argv + 4, environ) != 0) {
        std::perror("launch_watch: spawn");
        return 2;
    }

    double mapMs = -1;
    const int fd = ConnectionNumber(dpy);
    while (mapMs < 0 && MsSince(t0) < 60000) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            // Reparenting managers report the client's map on its frame;
            // without one the client is a child of the root.
            if (ev.type == MapNotify && ClassMatches(dpy, ev.xmap.window, wanted)) {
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

    double idleAt = -1;
    if (mapMs >= 0) {
        long long last = CpuNs(pid);
        double lastChange = MsSince(t0);
        while (MsSince(t0) < 120000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            long long now = CpuNs(pid);
            if (now < 0) break;
            if (now != last) { last = now; lastChange = MsSince(t0); }
            if (MsSince(t0) - lastChange >= idleMs) { idleAt = lastChange; break; }
        }
    }
    long peak = PeakKib(pid);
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
