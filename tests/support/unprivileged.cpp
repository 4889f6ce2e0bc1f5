/*
 * Runs a check in a forked child that drops root to a fixed unprivileged uid and gid, and hands
 * paths to that user.
 */
#include "support/unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {
constexpr uid_t kNobody = 65534;
}

int RunUnprivileged(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // Groups and gid are dropped before the uid, because after setresuid the process could no
        // longer change them. Status 125 marks a failed drop.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
             ::setresuid(kNobody, kNobody, kNobody) != 0))
            ::_exit(125);
        ::_exit(body());
    }
    int status = 0;
    // A child ended by a signal yields -1, like a failed fork.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void GiveToUnprivileged(const std::string& path) {
    if (::geteuid() == 0 && ::chown(path.c_str(), kNobody, kNobody) != 0) {}
}

}  // namespace testsupport
