/*
 * Takes flock on a separate lock file; closing the descriptor in the destructor releases the lock.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

CFileLock::CFileLock(const std::string& path, Wait wait) {
    const std::string lockPath = path + ".lock";
    // O_NOFOLLOW refuses a symbolic link at the lock path.
    m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) return;
    const int op = LOCK_EX | (wait == Wait::No ? LOCK_NB : 0);
    while (::flock(m_fd, op) != 0) {
        if (errno == EINTR) continue;
        ::close(m_fd);
        m_fd = -1;
        return;
    }
}

CFileLock::~CFileLock() {
    if (m_fd >= 0) ::close(m_fd);
}
