#pragma once
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

// A FIFO in the file system, and a way out for a reader that opens it the
// blocking way: after `patience` a thread opens the FIFO's writing end (and
// closes it again), so that reader's open() returns and the test can report
// the fault instead of hanging. Rescued() says whether that was needed.
class StuckFifo {
public:
    explicit StuckFifo(std::string path, std::chrono::milliseconds patience = std::chrono::seconds(10));
    ~StuckFifo();
    StuckFifo(const StuckFifo&) = delete;
    StuckFifo& operator=(const StuckFifo&) = delete;

    const std::string& path() const { return m_path; }
    bool Made() const { return m_made; }
    bool Rescued() const { return m_rescued.load(); }

private:
    std::string m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_rescued{false};
    std::thread m_thread;
};

}  // namespace testsupport
