#pragma once
#include <string>

// An exclusive advisory lock (flock) on "<path>.lock", held for the object's
// lifetime. Every writer of a shared data file of ours takes it around its
// read-merge-write, so two running copies never interleave their writes.
class CFileLock {
public:
    enum class Wait { Yes, No };
    explicit CFileLock(const std::string& path, Wait wait = Wait::Yes);
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // False when the lock file could not be opened, or (Wait::No) another
    // process holds the lock.
    bool Locked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
