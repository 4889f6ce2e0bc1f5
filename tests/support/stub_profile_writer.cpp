// profile_writer [--announce] [--max-file-size N] <profile> <section> <key>=<value>...
// Opens the profile, writes each value as a string and flushes after each one.
// --announce: writes all values first, prints "ready" on stdout, flushes once.
// --max-file-size: no file may grow beyond N bytes (writes past it fail).
// Exit status 0 when every flush succeeded, 1 when one failed.
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/profile_store.h"

int main(int argc, char** argv) {
    int i = 1;
    bool announce = false;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (std::strcmp(argv[i], "--announce") == 0) {
            announce = true;
        } else if (std::strcmp(argv[i], "--max-file-size") == 0 && i + 1 < argc) {
            rlim_t max = std::strtoull(argv[++i], nullptr, 10);
            struct rlimit lim = {max, max};
            signal(SIGXFSZ, SIG_IGN);
            if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 2;
        } else {
            return 2;
        }
    }
    if (argc - i < 2) {
        std::fprintf(stderr, "usage: profile_writer [--announce] [--max-file-size N] "
                             "<profile> <section> <key>=<value>...\n");
        return 2;
    }
    CProfileStore store(argv[i]);
    std::string section = argv[i + 1];
    bool ok = true;
    for (int a = i + 2; a < argc; ++a) {
        std::string pair = argv[a];
        size_t eq = pair.find('=');
        if (eq == std::string::npos) return 2;
        store.WriteProfileString(section, pair.substr(0, eq), pair.substr(eq + 1));
        if (!announce) ok = store.Flush() && ok;
    }
    if (announce) {
        std::printf("ready\n");
        std::fflush(stdout);
        ok = store.Flush();
    }
    return ok ? 0 : 1;
}
