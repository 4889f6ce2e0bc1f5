// Times a download until the finished file has its name:
//   download_watch [--window CLASS] FILE -- PROGRAM ARGS...
// starts PROGRAM and prints "done_ms exit_ms cpu_ms peak_kib map_ms":
//   done_ms  when FILE got its name by a rename into its folder (a program
//            that writes under a staging name), or when PROGRAM ended, for a
//            program that writes FILE under its own name (curl, then sync);
//   exit_ms  when PROGRAM ended;
//   cpu_ms   the CPU PROGRAM used until done_ms (all its threads, and its
//            children once reaped);
//   peak_kib its peak resident memory (of its largest process);
//   map_ms   with --window, when its window of class CLASS was mapped (the
//            X server's own event); -1 without.
// It fails when PROGRAM fails, when FILE is missing at the end, or, with
// --window, when no such window was mapped before done_ms.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/pidfd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "proc_cpu.h"

extern char** environ;

namespace {

// Nanoseconds on a CPU, summed over the living process's threads, or its
// clock ticks (which also hold the threads that ended) when they are more.
long long CpuNs(pid_t pid) {
    const std::string dirName = "/proc/" + std::to_string(pid);
    const long long threads = ThreadCpuNs(pid);
    std::ifstream in(dirName + "/stat");
    std::string stat;
    std::getline(in, stat);
    long long ticks = 0;
    if (const auto close = stat.rfind(')'); close != std::string::npos) {
        std::string skip;
        long long utime = 0, stime = 0, cutime = 0, cstime = 0;
        std::istringstream fields(stat.substr(close + 2));
        for (int i = 0; i < 11; ++i) fields >> skip;  // state .. cmajflt
        fields >> utime >> stime >> cutime >> cstime;
        ticks = (utime + stime + cutime + cstime) * (1000000000LL / sysconf(_SC_CLK_TCK));
    }
    return std::max(threads, ticks);
}

bool HasClass(Display* dpy, Window w, const char* wanted) {
    XClassHint hint{};
    if (!XGetClassHint(dpy, w, &hint)) return false;
    const bool match = (hint.res_name && std::strcmp(hint.res_name, wanted) == 0) ||
                       (hint.res_class && std::strcmp(hint.res_class, wanted) == 0);
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return match;
}

// A mapped window of class `wanted`: the window itself, or its client one
// level down (a reparenting window manager maps its frame).
bool IsWanted(Display* dpy, Window w, const char* wanted) {
    if (HasClass(dpy, w, wanted)) return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) found = HasClass(dpy, children[i], wanted);
    if (children) XFree(children);
    return found;
}

int Usage() {
    std::fprintf(stderr, "usage: download_watch [--window CLASS] FILE -- PROGRAM ARGS...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int a = 1;
    const char* wanted = nullptr;
    if (a + 1 < argc && std::strcmp(argv[a], "--window") == 0) {
        wanted = argv[a + 1];
        a += 2;
    }
    if (a + 2 >= argc || std::strcmp(argv[a + 1], "--") != 0) return Usage();
    const std::string file = argv[a];
    char** program = argv + a + 2;
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) return Usage();
    const std::string folder = file.substr(0, slash + 1), name = file.substr(slash + 1);

    Display* dpy = nullptr;
    if (wanted) {
        dpy = XOpenDisplay(nullptr);
        if (!dpy) {
            std::fprintf(stderr, "download_watch: no display\n");
            return 2;
        }
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // a window may go meanwhile
        XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
        XSync(dpy, False);
    }
    const int notify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (notify < 0 || inotify_add_watch(notify, folder.c_str(), IN_MOVED_TO) < 0) {
        std::perror("download_watch: inotify");
        return 2;
    }

    const auto t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, program[0], nullptr, nullptr, program, environ) != 0) {
        std::perror("download_watch: spawn");
        return 2;
    }
    const int pidfd = pidfd_open(pid, 0);
    if (pidfd < 0) {
        std::perror("download_watch: pidfd_open");
        return 2;
    }
    double doneMs = -1, mapMs = -1, exitMs = -1, cpuMs = -1;
    long peak = -1;
    int status = 0;
    while (exitMs < 0) {
        pollfd fds[3] = {{pidfd, POLLIN, 0}, {notify, POLLIN, 0}, {dpy ? ConnectionNumber(dpy) : -1, POLLIN, 0}};
        if (!dpy || !XPending(dpy)) poll(fds, 3, -1);
        if (dpy) {
            while (XPending(dpy)) {
                XEvent ev;
                XNextEvent(dpy, &ev);
                if (ev.type == MapNotify && mapMs < 0 && IsWanted(dpy, ev.xmap.window, wanted)) mapMs = MsSince(t0);
            }
        }
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(notify, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len) {
                const auto* ev = reinterpret_cast<inotify_event*>(p);
                if (doneMs < 0 && ev->len && name == ev->name) {
                    doneMs = MsSince(t0);
                    cpuMs = CpuNs(pid) / 1e6;
                }
            }
        }
        if (fds[0].revents & POLLIN) {
            rusage usage{};
            wait4(pid, &status, 0, &usage);
            peak = usage.ru_maxrss;
            exitMs = MsSince(t0);
            if (doneMs < 0) {
                doneMs = exitMs;
                cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                        (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
            }
        }
    }
    if (dpy) XCloseDisplay(dpy);
    struct stat st {};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || stat(file.c_str(), &st) != 0) {
        std::fprintf(stderr, "download_watch: %s failed or left no %s\n", program[0], file.c_str());
        return 1;
    }
    if (wanted && (mapMs < 0 || mapMs > doneMs)) {
        std::fprintf(stderr, "download_watch: no window of class %s before the file was done\n", wanted);
        return 1;
    }
    std::printf("%.0f %.0f %.0f %ld %.0f\n", doneMs, exitMs, cpuMs, peak, mapMs);
    return 0;
}
