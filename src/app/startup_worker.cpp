/*
 * Runs one job on a jthread after a two-second wait that a stop request cuts short; Start stops
 * and joins any earlier worker first.
 */
#include "app/startup_worker.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

void StartupWorker::Start(Job job) {
    Stop();
    m_thread = std::jthread([job = std::move(job)](std::stop_token stop) {
        std::mutex m;
        std::condition_variable_any cv;
        std::unique_lock lock(m);
        // Interruptible two-second wait: a stop request ends it at once.
        if (cv.wait_for(lock, stop, std::chrono::seconds(2), [] { return false; }) || stop.stop_requested())
            return;
        // The job gets the same stop token to poll.
        if (job) job(stop);
    });
}

void StartupWorker::Stop() {
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
}
