// Sleeps until killed, after writing "ready" to standard output.
// "sleeper --terminate NAME": once ready, waits for SIGUSR1, then calls
// TerminateProcessesByName(NAME); exits 3 when that call returns.
// "sleeper --end-copies PATH": the same with EndCopiesOfProgram(PATH, 1 s).
// "sleeper --ignore-term": SIGTERM does not end it.
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/process_list.h"

namespace {
void Ready() {
    const char msg[] = "ready\n";
    [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, msg, sizeof msg - 1);
}

// Says it is ready, then waits for SIGUSR1 (blocked first, so none is lost).
void ReadyThenWaitForUsr1() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    Ready();
    int sig = 0;
    sigwait(&set, &sig);
}
}  // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    if (argc == 2 && std::strcmp(argv[1], "--ignore-term") == 0) signal(SIGTERM, SIG_IGN);
    if (argc == 3 && std::strcmp(argv[1], "--end-copies") == 0) {
        ReadyThenWaitForUsr1();
        EndCopiesOfProgram(argv[2], std::chrono::seconds(1));
        return 3;
    }
    if (argc == 3 && std::strcmp(argv[1], "--terminate") == 0) {
        ReadyThenWaitForUsr1();
        TerminateProcessesByName(argv[2]);
        return 3;
    }
    Ready();
    for (;;) pause();
}
