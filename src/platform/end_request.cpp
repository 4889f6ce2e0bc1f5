/*
 * Records SIGTERM in a flag that the handler only sets and EndRequested only reads.
 */
#include "platform/end_request.h"

#include <signal.h>

#include <atomic>

namespace {

volatile sig_atomic_t g_requested = 0;

void OnTerm(int) { g_requested = 1; }

}  // namespace

void CatchEndRequests() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    struct sigaction action {};
    action.sa_handler = &OnTerm;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupts instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

bool EndRequested() { return g_requested != 0; }
