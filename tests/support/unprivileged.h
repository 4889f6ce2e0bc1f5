#pragma once
#include <functional>
#include <string>

namespace testsupport {

// Runs `body` in a child process as the unprivileged user "nobody" when this
// process runs as root (as itself otherwise) and returns its exit status, or
// -1 when it could not be run. Folders it needs must be given to that user
// first (GiveToUnprivileged). For checks that root's privileges would pass.
int RunUnprivileged(const std::function<int()>& body);

// Gives `path` to the user RunUnprivileged runs as (nothing unless root).
void GiveToUnprivileged(const std::string& path);

}  // namespace testsupport
