#include "support/stuck_fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

StuckFifo::StuckFifo(std::string path, std::chrono::milliseconds patience) : m_path(std::move(path)) {
    m_made = mkfifo(m_path.c_str(), 0600) == 0;
    if (!m_made) return;
    m_thread = std::thread([this, patience] {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!m_stop.load()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                // Succeeds only while a reader has the FIFO open (or waits in
                // its open): that reader is the one stuck.
                const int fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_rescued.store(true);
                    close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
}

StuckFifo::~StuckFifo() {
    m_stop.store(true);
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace testsupport
