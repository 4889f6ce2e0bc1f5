// Reports what it was started with, on standard output:
//   probe args A B ...   each argument followed by a NUL byte
//   probe fds            its open descriptors, one per line
//   probe cwd            its working folder
//   probe env NAME       the variable's value, or "(unset)"
//   probe streams        "out" on standard output, "err" on standard error
//   probe exit N         exits with status N
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const char* mode = argv[1];
    if (!std::strcmp(mode, "args")) {
        for (int i = 2; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, stdout);
    } else if (!std::strcmp(mode, "fds")) {
        DIR* d = opendir("/proc/self/fd");
        if (!d) return 1;
        int own = dirfd(d);
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            if (std::atoi(e->d_name) != own) std::printf("%s\n", e->d_name);
        }
        closedir(d);
    } else if (!std::strcmp(mode, "cwd")) {
        char buf[4096];
        if (!getcwd(buf, sizeof buf)) return 1;
        std::printf("%s", buf);
    } else if (!std::strcmp(mode, "env") && argc == 3) {
        const char* v = std::getenv(argv[2]);
        std::printf("%s", v ? v : "(unset)");
    } else if (!std::strcmp(mode, "streams")) {
        std::fputs("out", stdout);
        std::fflush(stdout);
        std::fputs("err", stderr);
    } else if (!std::strcmp(mode, "exit") && argc == 3) {
        return std::atoi(argv[2]);
    } else {
        return 2;
    }
    return 0;
}
