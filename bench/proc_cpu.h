#pragma once
// What the bench watchers read of a process from /proc, and their clock.
#include <dirent.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <string>

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Nanoseconds on a CPU, summed over the process's living threads; -1 once it
// is gone.
inline long long ThreadCpuNs(pid_t pid) {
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
